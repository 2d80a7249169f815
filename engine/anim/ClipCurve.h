#pragma once

#include <vector>

namespace engine {

// One key of a clip curve: a value at a time, with the slopes (value per second) of the curve as
// it arrives at the key and as it leaves it.
struct ClipKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    // Keys written without slopes get smooth ones (see ClipCurve).
    bool hasTangents = false;
};

// How a curve moves between two keys.
enum class CurveInterpolation {
    smooth,    // cubic Hermite through the keys' slopes
    linear,    // straight lines
    constant,  // holds each key's value until the next key
};

// A keyframed float curve of an animation clip. Before its first key it holds the first value,
// after its last key the last value.
class ClipCurve {
public:
    ClipCurve() = default;
    // Keys are sorted by time. Smooth keys without slopes take the slope between their neighbours
    // (Catmull-Rom), and the first and last such keys are flat, so a pose eases in and out.
    ClipCurve(std::vector<ClipKey> keys, CurveInterpolation interpolation);

    float Evaluate(float time) const;
    const std::vector<ClipKey>& Keys() const { return keys; }
    CurveInterpolation Interpolation() const { return interpolation; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

private:
    std::vector<ClipKey> keys;
    CurveInterpolation interpolation = CurveInterpolation::smooth;
};

}  // namespace engine
