#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "game/stickman/IDamageable.h"

namespace game {

// What an explosion tells the things it hurts (the payload of their other damage, tagged
// "ExplosionDamageArgs"): the damage at the barrel, how far away they were and what reached them.
struct ExplosionDamageArgs {
    float mainDamage = 0.0f;
    float distance = 0.0f;
    float damage = 0.0f;
};

// A barrel that blows up on a hard knock from something on a layer of explosionStartMask, on a
// bullet, or when a barrel close by goes off. The blast pushes and hurts whatever lies within
// explosionRadius on a layer of explosionMask, both falling off with distance, unless something
// on a layer of explosionBlockMask stands in between; barrels nearer than explosionChainRadius go
// off with it in the same step, shielded or not. Then the barrel is gone.
class ExplosiveBarrel : public engine::Behaviour, public IDamageable {
public:
    static constexpr const char* damageType = "ExplosionDamageArgs";

    float explosionDamage = 5.0f;
    float explosionForce = 0.0f;
    float explosionRadius = 0.0f;
    float explosionChainRadius = 3.0f;
    float explosionUpwardsModifier = 0.0f;
    std::uint32_t explosionMask = 0;
    std::uint32_t explosionBlockMask = 0;
    std::uint32_t explosionStartMask = 0;
    // Impact speed (units per second) a knock must exceed to set the barrel off.
    float minRelativeVelocity = 5.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void Detonate();
    bool IsDetonated() const { return detonated; }

    // Knocks and other damage do nothing; a bullet sets it off.
    void GetCollisionDamage(const CollisionDamageArgs& args) override;
    void GetBulletDamage(const BulletDamageArgs& args) override;
    void GetOtherDamage(const OtherDamageArgs& args) override;

private:
    bool detonated = false;
};

}  // namespace game
