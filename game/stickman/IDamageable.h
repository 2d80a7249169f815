#pragma once

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

// A physical contact that hurt something: `a` the damaged object, `b` the other one.
struct CollisionDamageArgs {
    engine::Collision collision;
    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
};

struct BulletDamageArgs {
    engine::RaycastHit hitInfo;
    float damage = 0.0f;
    engine::Vector3 bulletDirection{0.0f};
};

// Any other damage; `type` names what argValue holds (an explosion's record, for one).
struct OtherDamageArgs {
    std::string type;
    std::any argValue;
};

// Anything that takes hits: stickman limbs, explosive barrels.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void GetCollisionDamage(const CollisionDamageArgs& args) = 0;
    virtual void GetBulletDamage(const BulletDamageArgs& args) = 0;
    virtual void GetOtherDamage(const OtherDamageArgs& args) = 0;
};

}  // namespace game
