#pragma once

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/stickman/IDamageable.h"
#include "game/stickman/LimbFloater.h"
#include "game/stickman/StickmanSkeletonLimb.h"

namespace game {

class StickmanPhysicsController;

// Rest rotations of one ragdoll limb and its animated counterpart, taken when the ragdoll is
// initialised; the joint matching steers from them.
struct JointAngleCalculationInfo {
    engine::Quaternion startJointRotation = engine::IdentityRotation();
    engine::Quaternion startTargetRotation = engine::IdentityRotation();
    engine::Quaternion startTargetLocalRotation = engine::IdentityRotation();
    engine::Ref<engine::HingeJoint> joint;
    engine::Ref<engine::Transform> targetTransform;
    float worldAngleToZeroAngle = 0.0f;
};

// One limb of the ragdoll: a body, the hinge to its parent limb (none on the root), and the
// sprite that flashes when the limb is hurt.
class StickmanPhysicsLimb : public StickmanSkeletonLimb, public IDamageable {
public:
    engine::Ref<StickmanPhysicsController> physicsController;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::HingeJoint> hj;
    PhysicsLimbType physicsLimbType = PhysicsLimbType::child;
    JointAngleCalculationInfo jointAngleCalculationInfo;
    bool isGrounded = false;
    float collisionDamageModificator = 1.0f;
    float defaultLimbMass = 0.0f;
    engine::Ref<engine::Transform> igniteParticle;
    bool isIgnited = false;
    // The limb's floating behaviour, given by the ragdoll when its buoyancy physics is on.
    engine::Ref<LimbFloater> buoyancyComponent;
    engine::RoutineHandle damageColorAnimation;
    engine::RoutineHandle destroyColorAnimation;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Color normalLimbColor = engine::Color::White();

    PhysicsLimbType GetPhysicsLimbType() const override { return physicsLimbType; }
    void GetCollisionDamage(const CollisionDamageArgs& args) override;
    void GetBulletDamage(const BulletDamageArgs& args) override;
    void GetOtherDamage(const OtherDamageArgs& args) override;
    // The limb floats in a water volume.
    bool isInBuoyancy() const {
        const LimbFloater* floater = buoyancyComponent.Get();
        return floater != nullptr && floater->IsInWater();
    }

    // Starts a flash: false (nothing changes) while a flash or a destroy fade runs on the limb.
    bool DamageColorAnimation(engine::Color startColor, engine::Color finalColor,
                              float transitionIn, float transitionOut);
    // Fades the limb to finalColor after delay; it takes no further flashes afterwards.
    void DestroyColorAnimation(engine::Color finalColor, float delay, float destroyTime);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

private:
    engine::Routine FlashRoutine(engine::Color startColor, engine::Color finalColor,
                                 float transitionIn, float transitionOut);
    engine::Routine DestroyRoutine(engine::Color finalColor, float delay, float destroyTime);
    void SetColor(const engine::Color& color);
    engine::Color CurrentColor() const;
    bool IsGroundObject(const engine::Collision& collision) const;
};

}  // namespace game
