#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Types.h"

namespace engine {

// Vector counterparts of the scalar helpers in Mathf.
template <class V>
V Lerp(const V& a, const V& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
template <class V>
V LerpUnclamped(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}

// Steps towards target by at most maxDistance, never past it.
template <class V>
V MoveTowards(const V& current, const V& target, float maxDistance) {
    const V delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

// Moves current towards target like a critically damped spring that takes about smoothTime to
// arrive, for floats and vectors alike (Mathf::SmoothDamp is this on one axis). maxSpeed caps the
// length of the pull, not each axis, so diagonal moves are no faster than straight ones.
// Game Programming Gems 4, 1.10: a rational approximation of exp(-omega * dt) for the spring with
// omega = 2 / smoothTime.
template <class V>
V SmoothDamp(const V& current, const V& target, V& currentVelocity, float smoothTime,
             float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Limit how far the spring may pull in one go, which caps the speed.
    V change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    if (length > maxChange) change = change / length * maxChange;
    const V limitedTarget = current - change;

    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = limitedTarget + (change + temp) * decay;

    // Never overshoot the real target.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = V(0.0f);
    }
    return output;
}
template <class V>
V SmoothDamp(const V& current, const V& target, V& currentVelocity, float smoothTime,
             float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, INFINITY, deltaTime);
}

}  // namespace engine
