/*
 * Stateless helpers that carry vectors, rotations and poses across the library boundary, test them
 * for NaN or infinity, and wrap angles.
 */
#pragma once

// Conversions between the engine's glm types and Bullet's. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/math/Types.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 ToGlm(const btVector3& v) {
    return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline Quaternion ToGlm(const btQuaternion& q) {
    // This constructor takes w first, whereas btQuaternion takes it last; mixing up the orders
    // would give a different rotation without any error.
    return Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()),
                      static_cast<float>(q.y()), static_cast<float>(q.z()));
}
inline btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool IsFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
// One bad number in the origin or in any row of the basis rejects the whole transform.
inline bool IsFinite(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return IsFinite(t.getOrigin()) && IsFinite(b[0]) && IsFinite(b[1]) && IsFinite(b[2]);
}

// Brings an angle in radians into -pi..pi.
inline btScalar WrapAngle(btScalar a) {
    a = std::fmod(a + SIMD_PI, SIMD_2_PI);
    // fmod keeps the sign of its input, so negative results are shifted up one turn. An angle of 4
    // becomes about -2.28, and exactly pi comes out as -pi.
    if (a < 0) a += SIMD_2_PI;
    return a - SIMD_PI;
}

}  // namespace engine::physics_detail
