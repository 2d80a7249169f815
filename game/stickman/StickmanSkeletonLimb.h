#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/stickman/StickmanSkeletonUtils.h"

namespace game {

// One named limb of a stickman, animated or physical. The limb's placement is that of its `limb`
// node (the object itself when content names none).
class StickmanSkeletonLimb : public engine::Behaviour {
public:
    virtual const std::string& GetLimbName() const { return limbName; }
    virtual engine::Transform& GetLimbTransform() const;
    virtual PhysicsLimbType GetPhysicsLimbType() const { return PhysicsLimbType::none; }

    void SetLimbName(std::string name) { limbName = std::move(name); }
    void SetLimbTransform(engine::Transform* transform) { limb.Reset(transform); }

    static void Describe(engine::FieldBuilder<engine::Component>& f);

private:
    std::string limbName;
    engine::Ref<engine::Transform> limb;
};

// A limb of the animated model. Its spring and damper are what the matching ragdoll hinge takes
// while the ragdoll follows the animation; the joint-frequency states rewrite them.
class StickmanAnimationLimb : public StickmanSkeletonLimb {
public:
    float spring = 200.0f;
    float damper = 0.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);
};

}  // namespace game
