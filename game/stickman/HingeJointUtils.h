/*
 * Declares two records of a hinge's configuration and the functions that fill them from a joint or
 * build a joint from one. HingeJointSettings keeps the engine's own limit, motor and spring types
 * and is the form GetJoint accepts. HingeJointSettingsHolder replaces those three with local
 * structs that can describe their fields to the content system and convert to and from the engine
 * types.
 */
#pragma once

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// Mirror of the engine's joint limits, with a conversion in each direction and a field description
// for content.
struct JointLimitsStruct {
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
    float bounceMinVelocity = 0.0f;
    float contactDistance = 0.0f;

    JointLimitsStruct() = default;
    explicit JointLimitsStruct(const engine::JointLimits& l)
        : min(l.min),
          max(l.max),
          bounciness(l.bounciness),
          bounceMinVelocity(l.bounceMinVelocity),
          contactDistance(l.contactDistance) {}
    // The values are passed by position and all are floats, so a changed order would still compile
    // and silently swap, say, min and max.
    engine::JointLimits GetJointLimit() const {
        return {min, max, bounciness, bounceMinVelocity, contactDistance};
    }
    // The quoted names are separate from the members: renaming a member leaves the name given to
    // the builder as it was.
    static void Describe(engine::FieldBuilder<JointLimitsStruct>& f) {
        f.Field("min", &JointLimitsStruct::min)
            .Field("max", &JointLimitsStruct::max)
            .Field("bounciness", &JointLimitsStruct::bounciness)
            .Field("bounceMinVelocity", &JointLimitsStruct::bounceMinVelocity)
            .Field("contactDistance", &JointLimitsStruct::contactDistance);
    }
};

// Mirror of the engine's joint motor; a default one has zero force and zero target velocity.
struct JointMotorStruct {
    float force = 0.0f;
    bool freeSpin = false;
    float targetVelocity = 0.0f;

    JointMotorStruct() = default;
    explicit JointMotorStruct(const engine::JointMotor& m)
        : force(m.force), freeSpin(m.freeSpin), targetVelocity(m.targetVelocity) {}
    // Assigned by name, so this conversion does not depend on the order of the engine type's
    // members.
    engine::JointMotor GetJointMotor() const {
        engine::JointMotor m;
        m.force = force;
        m.freeSpin = freeSpin;
        m.targetVelocity = targetVelocity;
        return m;
    }
    static void Describe(engine::FieldBuilder<JointMotorStruct>& f) {
        f.Field("force", &JointMotorStruct::force)
            .Field("freeSpin", &JointMotorStruct::freeSpin)
            .Field("targetVelocity", &JointMotorStruct::targetVelocity);
    }
};

// Mirror of the engine's joint spring. Its members are declared damper first, which matters for
// the conversion back.
struct JointSpringStruct {
    float damper = 0.0f;
    float spring = 0.0f;
    float targetPosition = 0.0f;

    JointSpringStruct() = default;
    explicit JointSpringStruct(const engine::JointSpring& s)
        : damper(s.damper), spring(s.spring), targetPosition(s.targetPosition) {}
    // Spring goes first here, the reverse of the declaration order above: damper 5 and spring 100
    // are passed as {100, 5, targetPosition}. Both are floats, so a swap would compile unnoticed.
    engine::JointSpring GetJointSpring() const { return {spring, damper, targetPosition}; }
    static void Describe(engine::FieldBuilder<JointSpringStruct>& f) {
        f.Field("damper", &JointSpringStruct::damper)
            .Field("spring", &JointSpringStruct::spring)
            .Field("targetPosition", &JointSpringStruct::targetPosition);
    }
};

// A full copy of one hinge's configuration, read-only state included.
struct HingeJointSettings {
    engine::Vector3 anchor{0.0f};
    // Part of the read-only state, like currentForce, currentTorque and velocity below:
    // GetSettings records it, GetJoint ignores it.
    float angle = 0.0f;
    bool autoConfigureConnectedAnchor = true;
    engine::Vector3 axis{1.0f, 0.0f, 0.0f};
    // Both break thresholds start at 0, and GetJoint copies them as they stand, so a record is
    // best filled by GetSettings before a hinge is made from it.
    float breakForce = 0.0f;
    float breakTorque = 0.0f;
    engine::Vector3 connectedAnchor{0.0f};
    // Refers to the same body as the source joint; a caller that wants the new hinge tied to
    // another body replaces it before GetJoint.
    engine::Ref<engine::Rigidbody> connectedBody;
    float connectedMassScale = 1.0f;
    engine::Vector3 currentForce{0.0f};
    engine::Vector3 currentTorque{0.0f};
    bool enablePreprocessing = true;
    bool enableCollision = false;
    engine::JointLimits limits;
    float massScale = 1.0f;
    engine::JointMotor motor;
    engine::JointSpring spring;
    bool useLimits = false;
    bool useMotor = false;
    bool useSpring = false;
    float velocity = 0.0f;
};

// The same fields as a stored asset, with plain records for limits, motor and spring.
struct HingeJointSettingsHolder {
    engine::Vector3 anchor{0.0f};
    float angle = 0.0f;
    bool autoConfigureConnectedAnchor = true;
    engine::Vector3 axis{1.0f, 0.0f, 0.0f};
    float breakForce = 0.0f;
    float breakTorque = 0.0f;
    engine::Vector3 connectedAnchor{0.0f};
    engine::Ref<engine::Rigidbody> connectedBody;
    float connectedMassScale = 1.0f;
    engine::Vector3 currentForce{0.0f};
    engine::Vector3 currentTorque{0.0f};
    bool enablePreprocessing = true;
    bool enableCollision = false;
    // Converted from the engine type when the holder is written; GetJointLimit, GetJointMotor and
    // GetJointSpring give the engine types back.
    JointLimitsStruct limits;
    float massScale = 1.0f;
    JointMotorStruct motor;
    JointSpringStruct spring;
    bool useLimits = false;
    bool useMotor = false;
    bool useSpring = false;
    float velocity = 0.0f;
};

// Copies of hinge configurations, with which a rider's joints are re-made against a vehicle.
class HingeJointUtils {
public:
    static HingeJointSettings GetSettings(const engine::HingeJoint& hj);
    // Overwrites every field of the holder, so nothing from an earlier write remains.
    static void WriteSettingsToAsset(HingeJointSettingsHolder& holder,
                                     const engine::HingeJoint& hj);
    // Adds a hinge to the target body's object configured from the settings (the read-only state
    // is not applied).
    static engine::HingeJoint* GetJoint(engine::Rigidbody& target,
                                        const HingeJointSettings& settings);
};

}  // namespace game
