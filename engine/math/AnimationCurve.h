#pragma once

#include <vector>

namespace engine {

// One key of a curve: the value at a time, and the slopes arriving at and leaving it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// What a curve does before its first key and after its last: hold the end value, start over,
// or run back and forth.
enum class WrapMode { clamp, loop, ping_pong };

// A float curve through keyframes, cubic Hermite between neighbouring keys (a key whose tangent
// is infinite holds its value up to the next key: a step).
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    // 0 without keys; the only key's value with one.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys; }
    // Keys are kept in time order; a key at the time of an existing one replaces it.
    void SetKeys(std::vector<Keyframe> keyframes);
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    int Length() const { return static_cast<int>(keys.size()); }

    WrapMode preWrapMode = WrapMode::clamp;
    WrapMode postWrapMode = WrapMode::clamp;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float WrapTime(float time) const;
    std::vector<Keyframe> keys;
};

}  // namespace engine
