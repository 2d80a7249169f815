#pragma once

#include "engine/math/Types.h"

namespace engine {

// Rotations as game code builds them. Euler angles are in degrees and applied Z first, then X,
// then Y (seen from the parent: q = Y * X * Z); angles read back lie in 0..360.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Vector3 EulerAngles(const Quaternion& q);
// The angle about Z, in 0..360: the heading of an object in the game's plane.
float EulerZ(const Quaternion& q);

Quaternion AngleAxis(float degrees, const Vector3& axis);
// The shortest arc that turns `from` onto `to`; identity when either has no length.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Spherical interpolation along the shorter arc; Slerp clamps t to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// The angle in degrees between two rotations, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
// Turns `from` towards `to` by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

}  // namespace engine
