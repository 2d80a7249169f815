/*
 * Angle, placement and contact arithmetic shared by the animated skeleton and the ragdoll. Nothing
 * is stored here: the functions return values or write to the joint, transform or collider pair
 * they are given. The longest path is joint matching, which reads an animated limb's local
 * rotation, turns it into a Z angle, adds the limb's rest offset, folds the sum through one of the
 * two clamps and writes it as the hinge's spring target.
 */
#include "game/stickman/PhysicsUtils.h"

#include <algorithm>
#include <cmath>

#include <limits>

#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsLimb.h"

namespace game {

engine::Quaternion PhysicsUtils::RotationZ(float degrees) {
    return engine::AngleAxis(degrees, engine::Vector3(0.0f, 0.0f, 1.0f));
}

// fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
// enough: 270 becomes -90, and -190 becomes 170.
float PhysicsUtils::WrapAngle(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

StickmanSkeletonLimbLocation PhysicsUtils::GetLimbLocationRelative(const engine::Transform& root,
                                                                   const engine::Transform& limb) {
    StickmanSkeletonLimbLocation location;
    location.position = limb.Position() - root.Position();
    // The root is recognised by address. Measured against itself its turn would be nil and its
    // orientation lost, so its world rotation is stored instead.
    location.rotation =
        &root == &limb ? root.Rotation() : engine::FromToRotation(root.Up(), limb.Up());
    return location;
}

void PhysicsUtils::ApplyLimbLocationRelative(const engine::Transform& root, engine::Transform& limb,
                                             const StickmanSkeletonLimbLocation& location) {
    limb.SetPosition(root.Position() + location.position);
    if (&root == &limb) {
        limb.SetRotation(location.rotation);
    } else {
        // Taking the Z angle and rebuilding the rotation drops tilt about X and Y that the
        // shortest turn may carry. A root at 30 degrees with a stored turn of 45 puts the limb at
        // 75.
        limb.SetRotation(RotationZ(engine::EulerZ(root.Rotation() * location.rotation)));
    }
}

// The two ends are treated differently: 200 becomes -160, a whole turn less, while -200 becomes
// 20. Only one step is made, so the result stays within -180..180 for inputs from -360 to 540.
float PhysicsUtils::StandartClampAngle(float angle) {
    if (angle >= 180.0f) return angle - 360.0f;
    if (angle <= -180.0f) return -(angle + 180.0f);
    return angle;
}

// Only the low end is moved: -200 becomes 160, but 200 stays 200.
float PhysicsUtils::ArmsClampAngle(float angle) {
    return angle < -180.0f ? angle + 360.0f : angle;
}

float PhysicsUtils::GetSignedAngle(const engine::Quaternion& rotationA,
                                   const engine::Quaternion& rotationB) {
    const engine::Vector3 a = rotationA * engine::Vector3(0.0f, 1.0f, 0.0f);
    const engine::Vector3 b = rotationB * engine::Vector3(0.0f, 1.0f, 0.0f);
    // The difference of two atan2 results can reach almost a full turn, hence the wrap: up
    // directions at 170 and -170 degrees differ by -340, which becomes 20.
    return WrapAngle(glm::degrees(std::atan2(b.y, b.x) - std::atan2(a.y, a.x)));
}

float PhysicsUtils::GetSignedAngle(const engine::Vector2& direction) {
    return WrapAngle(90.0f - glm::degrees(std::atan2(direction.y, direction.x)));
}

bool PhysicsUtils::LayerIsInLayerMask(int layer, unsigned layerMask) {
    // The double remainder brings negative layers into 0..31 as well (-1 gives 31, 32 gives 0),
    // which keeps the shift below defined.
    const int bit = ((layer % 32) + 32) % 32;
    return (layerMask & (1u << bit)) != 0;
}

float PhysicsUtils::GetDamageByCollision(const engine::Vector3& relativeVelocity,
                                         const engine::Vector3& impulse) {
    return glm::length(relativeVelocity) * glm::length(impulse) * 5.0f;
}

float PhysicsUtils::GetDamageByCollision(const engine::Collision& contact) {
    return GetDamageByCollision(contact.relativeVelocity, contact.impulse);
}

void PhysicsUtils::MatchJointWithTransform(const JointAngleCalculationInfo& info,
                                           const std::string& limbName,
                                           const StickmanAnimationController& animationController) {
    engine::HingeJoint* joint = info.joint.Get();
    const engine::Transform* animated = info.targetTransform.Get();
    const StickmanAnimationLimb* root = animationController.GetLimb("spine0");
    // With the joint, the animated limb or the spine absent, the hinge keeps its previous target.
    if (joint == nullptr || animated == nullptr || root == nullptr) return;
    const engine::Quaternion spine = root->GetLimbTransform().LocalRotation();
    const engine::Quaternion local = animated->LocalRotation();
    const float k = 180.0f - engine::EulerZ(spine);
    const auto has = [&limbName](const char* part) {
        return limbName.find(part) != std::string::npos;
    };
    // The rest offset: zero angle of the ragdoll limb plus the turn from the animated limb's
    // rest rotation to the ragdoll limb's.
    const float rest = info.worldAngleToZeroAngle +
                       GetSignedAngle(info.startTargetLocalRotation, info.startJointRotation);

    // Limb names are matched by substring, so one test covers every name containing the part.
    // These limbs keep angles of 180 and above unfolded.
    float (*clamp)(float) = has("arm2") || has("leg3") ? ArmsClampAngle : StandartClampAngle;
    engine::Quaternion q = local;
    // The thighs hang from the pelvis: their angle is read against the root's.
    if (has("leg1")) q = local * RotationZ(k) * glm::inverse(spine);
    // For turns about Z alone, a thigh at 30 degrees with the spine at 100 gives 30 + 80 - 100 =
    // 10 before the rest offset is added.
    float target = clamp(engine::EulerZ(q) + rest);

    const StickmanSkeletonPose* pose = animationController.CurrentPose();
    // The group comes from the pose last recorded by the controller's ApplyPose. The target is
    // then worked out afresh from the local rotation; for pure Z turns the spine cancels out of
    // the product and a half turn remains.
    if (pose != nullptr && pose->angleJointsGroup == "left" && (has("leg3") || has("arm1"))) {
        if (has("arm1")) clamp = ArmsClampAngle;
        const engine::Quaternion mirrored = local * RotationZ(k) * spine;
        target = clamp(engine::EulerZ(mirrored) + rest);
    }
    joint->spring.targetPosition = target;
}

// Unlike the overload above, this adds no rest offset and applies no clamp.
void PhysicsUtils::MatchJointWithTransform(engine::HingeJoint& joint,
                                           const engine::Transform& target) {
    joint.spring.targetPosition = engine::EulerZ(target.Rotation());
}

void PhysicsUtils::EnableCollision(const std::vector<engine::Collider*>& colliders,
                                   engine::Collider& collider, bool enableCollision) {
    for (engine::Collider* other : colliders) {
        // The list may contain the collider itself or null entries; both are passed over.
        if (other != nullptr && other != &collider) {
            engine::Physics::IgnoreCollision(*other, collider, !enableCollision);
        }
    }
}

engine::Vector2 PhysicsUtils::GetClosestColliderPoint(
    const std::vector<engine::Collider*>& colliders, engine::Vector2 point) {
    constexpr float lowest = -std::numeric_limits<float>::max();
    engine::Vector2 best(lowest, lowest);
    float bestDistance = std::numeric_limits<float>::infinity();
    const engine::Vector3 at(point.x, point.y, 0.0f);
    for (const engine::Collider* collider : colliders) {
        if (collider == nullptr) continue;
        const engine::Vector3 closest = collider->ClosestPoint(at);
        // The distance is three-dimensional: a collider away from z = 0 counts as farther,
        // although only x and y are returned. A list holding nothing but nulls gives the same
        // (-max, -max) as an empty one.
        const float distance = glm::length(closest - at);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = engine::Vector2(closest.x, closest.y);
        }
    }
    return best;
}

}  // namespace game
