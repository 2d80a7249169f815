#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Quaternion Euler(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}

namespace {
float Wrap360(float degrees) {
    float d = Mathf::Repeat(degrees, 360.0f);
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; x comes from m[2][1] (column 2, row 1) = -sin(x).
    float x, y, z;
    const float sx = -m[2][1];
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis, so Y takes it all.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float EulerZ(const Quaternion& q) {
    // The Z angle of EulerAngles from the same terms, without working out X and Y.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float z = std::abs(-m[2][1]) < 0.99999f ? std::atan2(m[0][1], m[1][1]) : 0.0f;
    return Wrap360(glm::degrees(z));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (!(len > 0.0f)) return IdentityRotation();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (!(lf > 0.0f) || !(lt > 0.0f)) return IdentityRotation();
    const Vector3 a = from / lf;
    const Vector3 b = to / lt;
    const float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite directions: any axis at right angles to `from` gives a half turn.
        Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    // Half-angle form: q = (1 + cos, a x b), normalised.
    const Vector3 c = glm::cross(a, b);
    return glm::normalize(Quaternion(1.0f + cosine, c.x, c.y, c.z));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion to = b;
    float cosine = glm::dot(a, b);
    if (cosine < 0.0f) {  // q and -q are the same rotation: take the shorter way
        to = -b;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) return glm::normalize(a + (to - a) * t);
    const float angle = std::acos(std::min(cosine, 1.0f));
    const float s = std::sin(angle);
    return glm::normalize(a * (std::sin((1.0f - t) * angle) / s) + to * (std::sin(t * angle) / s));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
