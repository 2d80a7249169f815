#pragma once

#include <cstdint>
#include <limits>

#include "engine/content/Fields.h"
#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// How a force given to a body is applied: a force (N) or an acceleration acts over the next step;
// an impulse (N·s) or a velocity change acts at once. The mass-free forms ignore the body's mass.
enum class ForceMode { force, acceleration, impulse, velocity_change };

// Degrees of freedom a body may not use; combine with |.
enum class RigidbodyConstraints : int {
    none = 0,
    freeze_position_x = 2,
    freeze_position_y = 4,
    freeze_position_z = 8,
    freeze_rotation_x = 16,
    freeze_rotation_y = 32,
    freeze_rotation_z = 64,
    freeze_position = 14,
    freeze_rotation = 112,
    freeze_all = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class RigidbodyInterpolation { none, interpolate, extrapolate };

// How a body meets what it moves into: discrete checks only where each step ends, so a fast body
// may sink deep into the ground (or pass a thin wall) before it is pushed out; continuous sweeps
// the body along its step's motion and stops it at the surface.
enum class CollisionDetectionMode { discrete, continuous };

// Whether a query reports trigger colliders; use_global follows Physics::QueriesHitTriggers.
enum class QueryTriggerInteraction { use_global, ignore, collide };

// A hinge spring pulls towards targetPosition (degrees from the rest angle) with spring N·m/rad
// and damper N·m·s/rad.
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
    static void Describe(FieldBuilder<JointSpring>& f) {
        f.Field("spring", &JointSpring::spring)
            .Field("damper", &JointSpring::damper)
            .Field("targetPosition", &JointSpring::targetPosition);
    }
};

// Hinge limits in degrees from the rest angle; bounciness 0..1 is the restitution at the stops.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
    float bounceMinVelocity = 0.2f;
    float contactDistance = 0.0f;
    static void Describe(FieldBuilder<JointLimits>& f) {
        f.Field("min", &JointLimits::min)
            .Field("max", &JointLimits::max)
            .Field("bounciness", &JointLimits::bounciness)
            .Field("bounceMinVelocity", &JointLimits::bounceMinVelocity)
            .Field("contactDistance", &JointLimits::contactDistance);
    }
};

// A hinge motor reaches targetVelocity (degrees per second) with at most force (N·m); with
// freeSpin it only ever accelerates and never brakes.
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;
    bool freeSpin = false;
    static void Describe(FieldBuilder<JointMotor>& f) {
        f.Field("targetVelocity", &JointMotor::targetVelocity)
            .Field("force", &JointMotor::force)
            .Field("freeSpin", &JointMotor::freeSpin);
    }
};

// A drive along one axis of a configurable joint: a spring (N/m) and damper (N·s/m) towards the
// target, never pushing harder than maximumForce (N).
struct JointDrive {
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = std::numeric_limits<float>::max();
    static void Describe(FieldBuilder<JointDrive>& f) {
        f.Field("positionSpring", &JointDrive::positionSpring)
            .Field("positionDamper", &JointDrive::positionDamper)
            .Field("maximumForce", &JointDrive::maximumForce);
    }
};

enum class ConfigurableJointMotion { locked, limited, free };

// Grip of a wheel along one direction. The grip coefficient is extremumValue × stiffness: the
// tyre passes at most that fraction of its load as traction, braking or side force.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    static void Describe(FieldBuilder<WheelFrictionCurve>& f) {
        f.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .Field("extremumValue", &WheelFrictionCurve::extremumValue)
            .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .Field("stiffness", &WheelFrictionCurve::stiffness);
    }
};

// One point of a contact, seen from the collider receiving it: the normal points out of the other
// collider, towards this one.
struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

// What a wheel touches.
struct WheelHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    Vector3 forwardDir{0.0f};
    Vector3 sidewaysDir{0.0f};
    float force = 0.0f;
    Collider* collider = nullptr;
};

// Layer masks: bit n stands for layer n (layers outside 0..31 wrap modulo 32).
inline bool LayerIsInMask(int layer, std::uint32_t mask) {
    return ((mask >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0;
}

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::ForceMode, {"force", engine::ForceMode::force},
                    {"acceleration", engine::ForceMode::acceleration},
                    {"impulse", engine::ForceMode::impulse},
                    {"velocity_change", engine::ForceMode::velocity_change});
WRECKWAY_ENUM_NAMES(engine::RigidbodyConstraints, {"none", engine::RigidbodyConstraints::none},
                    {"freeze_position_x", engine::RigidbodyConstraints::freeze_position_x},
                    {"freeze_position_y", engine::RigidbodyConstraints::freeze_position_y},
                    {"freeze_position_z", engine::RigidbodyConstraints::freeze_position_z},
                    {"freeze_rotation_x", engine::RigidbodyConstraints::freeze_rotation_x},
                    {"freeze_rotation_y", engine::RigidbodyConstraints::freeze_rotation_y},
                    {"freeze_rotation_z", engine::RigidbodyConstraints::freeze_rotation_z},
                    {"freeze_position", engine::RigidbodyConstraints::freeze_position},
                    {"freeze_rotation", engine::RigidbodyConstraints::freeze_rotation},
                    {"freeze_all", engine::RigidbodyConstraints::freeze_all});
WRECKWAY_ENUM_NAMES(engine::RigidbodyInterpolation, {"none", engine::RigidbodyInterpolation::none},
                    {"interpolate", engine::RigidbodyInterpolation::interpolate},
                    {"extrapolate", engine::RigidbodyInterpolation::extrapolate});
WRECKWAY_ENUM_NAMES(engine::CollisionDetectionMode,
                    {"discrete", engine::CollisionDetectionMode::discrete},
                    {"continuous", engine::CollisionDetectionMode::continuous});
WRECKWAY_ENUM_NAMES(engine::QueryTriggerInteraction,
                    {"use_global", engine::QueryTriggerInteraction::use_global},
                    {"ignore", engine::QueryTriggerInteraction::ignore},
                    {"collide", engine::QueryTriggerInteraction::collide});
WRECKWAY_ENUM_NAMES(engine::ConfigurableJointMotion,
                    {"locked", engine::ConfigurableJointMotion::locked},
                    {"limited", engine::ConfigurableJointMotion::limited},
                    {"free", engine::ConfigurableJointMotion::free});
