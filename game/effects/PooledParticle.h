#pragma once

#include "engine/content/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ScenePoolObject.h"

namespace game {

// A one-shot particle emitter served from the object pool: it plays when handed out and goes back
// to the pool destroyDelay seconds later.
class PooledParticle : public ScenePoolObject {
public:
    float destroyDelay = 5.0f;
    engine::Ref<engine::ParticleSystem> ps;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Create() override;

    // Places the emitter and scales its start size and speed by percent × 2.5 of what the
    // content gave it.
    void SetupParticle(const engine::Vector3& position, const engine::Quaternion& rotation,
                       float percent);

protected:
    virtual void Summon();

private:
    engine::MinMax originalSize;
    engine::MinMax originalSpeed;
};

// Blood from a hard limb impact. Its drops come to rest on the ground they fall on (any collider
// that does not move by itself), never through it.
class BloodParticle : public PooledParticle {
public:
    void Awake() override;
};
// Dust where a limb scrapes the ground, and the splash of entering water.
class DustParticle : public PooledParticle {};
// Gears flung from a wheel that tears off.
class GearParticle : public PooledParticle {};
// Sparks where a bullet hits.
class BulletImpactParticle : public PooledParticle {};

}  // namespace game
