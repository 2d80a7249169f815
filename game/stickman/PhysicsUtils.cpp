#include "game/stickman/PhysicsUtils.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace game {

float PhysicsUtils::EulerZ(const engine::Quaternion& rotation) {
    // Rotations are composed as Y * X * Z; with m that matrix, z = atan2(m[0][1], m[1][1]) away
    // from the X = +-90 degree pole, where Z folds into Y and reads 0.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    if (std::abs(m[2][1]) >= 0.99999f) return 0.0f;
    float z = glm::degrees(std::atan2(m[0][1], m[1][1]));
    z = std::fmod(z, 360.0f);
    if (z < 0.0f) z += 360.0f;
    if (z >= 360.0f) z -= 360.0f;
    return z;
}

engine::Quaternion PhysicsUtils::RotationZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::Vector3(0.0f, 0.0f, 1.0f));
}

engine::Quaternion PhysicsUtils::FromToRotation(const engine::Vector3& from,
                                                const engine::Vector3& to) {
    if (glm::length(from) < 1e-9f || glm::length(to) < 1e-9f) return engine::IdentityRotation();
    return glm::rotation(glm::normalize(from), glm::normalize(to));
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
    location.rotation = &root == &limb ? root.Rotation() : FromToRotation(root.Up(), limb.Up());
    return location;
}

void PhysicsUtils::ApplyLimbLocationRelative(const engine::Transform& root, engine::Transform& limb,
                                             const StickmanSkeletonLimbLocation& location) {
    limb.SetPosition(root.Position() + location.position);
    if (&root == &limb) {
        limb.SetRotation(location.rotation);
    } else {
        limb.SetRotation(RotationZ(EulerZ(root.Rotation() * location.rotation)));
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
