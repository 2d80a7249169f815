#include "engine/core/Random.h"

#include <cmath>

namespace engine {

void RandomGenerator::Seed(std::uint64_t seed) {
    // PCG32's reference seeding, with the stream chosen from the seed as well.
    state = 0;
    increment = ((seed ^ 0xda3e39cb94b95bdbULL) << 1u) | 1u;
    NextBits();
    state += seed;
    NextBits();
}

std::uint32_t RandomGenerator::NextBits() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomGenerator::Value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come up and every step is a float exactly.
    constexpr std::uint32_t top = (1u << 24) - 1u;
    return static_cast<float>(NextBits() >> 8) / static_cast<float>(top);
}

float RandomGenerator::Range(float min, float max) {
    const float t = Value();
    // Written so that t = 1 lands on max exactly.
    return t >= 1.0f ? max : min + (max - min) * t;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: uniform without a modulo bias.
    std::uint64_t m = static_cast<std::uint64_t>(NextBits()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextBits()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

Vector2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float len2 = glm::dot(p, p);
        // Points near the centre carry too little direction to normalise well.
        if (len2 > 1e-4f) return p / std::sqrt(len2);
    }
}

Quaternion RandomGenerator::Rotation() {
    // A uniform rotation: a point on the unit 4-sphere.
    for (;;) {
        const Quaternion q(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f),
                           Range(-1.0f, 1.0f));
        const float len2 = glm::dot(q, q);
        if (len2 > 1e-4f && len2 <= 1.0f) return q / std::sqrt(len2);
    }
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace engine
