#include "game/stickman/PhysicsUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"

namespace game {

engine::Quaternion PhysicsUtils::RotationZ(float degrees) {
    return engine::AngleAxis(degrees, engine::Vector3(0.0f, 0.0f, 1.0f));
}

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
        limb.SetRotation(RotationZ(engine::EulerZ(root.Rotation() * location.rotation)));
    }
}

float PhysicsUtils::StandartClampAngle(float angle) {
    if (angle >= 180.0f) return angle - 360.0f;
    if (angle <= -180.0f) return -(angle + 180.0f);
    return angle;
}

float PhysicsUtils::ArmsClampAngle(float angle) {
    return angle < -180.0f ? angle + 360.0f : angle;
}

float PhysicsUtils::GetSignedAngle(const engine::Quaternion& rotationA,
                                   const engine::Quaternion& rotationB) {
    const engine::Vector3 a = rotationA * engine::Vector3(0.0f, 1.0f, 0.0f);
    const engine::Vector3 b = rotationB * engine::Vector3(0.0f, 1.0f, 0.0f);
    return WrapAngle(glm::degrees(std::atan2(b.y, b.x) - std::atan2(a.y, a.x)));
}

float PhysicsUtils::GetSignedAngle(const engine::Vector2& direction) {
    return WrapAngle(90.0f - glm::degrees(std::atan2(direction.y, direction.x)));
}

bool PhysicsUtils::LayerIsInLayerMask(int layer, unsigned layerMask) {
    const int bit = ((layer % 32) + 32) % 32;
    return (layerMask & (1u << bit)) != 0;
}

float PhysicsUtils::GetDamageByCollision(const engine::Vector3& relativeVelocity,
                                         const engine::Vector3& impulse) {
    return glm::length(relativeVelocity) * glm::length(impulse) * 5.0f;
}

}  // namespace game
