/*
 * Builds keyframe curves and samples them at a time. Construction puts the keys in time order and
 * fills in missing slopes; Evaluate then finds the two keys around a time by binary search and
 * blends them according to the interpolation mode. The search relies on the order set at
 * construction.
 */
#include "engine/anim/ClipCurve.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {

ClipCurve::ClipCurve(std::vector<ClipKey> sortedKeys, CurveInterpolation mode)
    : keys(std::move(sortedKeys)), interpolation(mode) {
    // The sort is stable, so keys that share a time keep their given order, and the curve jumps
    // there from the first one's value to the last one's.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        ClipKey& k = keys[i];
        if (k.hasTangents) continue;
        // The slope stays 0 for the first and last key, and where both neighbours share a time,
        // which would otherwise divide by zero. With keys (0, 0), (1, 4) and (3, 6) the middle one
        // gets (6 - 0) / (3 - 0) = 2.
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            const float span = keys[i + 1].time - keys[i - 1].time;
            if (span > 0.0f) slope = (keys[i + 1].value - keys[i - 1].value) / span;
        }
        k.inTangent = slope;
        k.outTangent = slope;
    }
}

float ClipCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // Written as a negation so that a NaN time also ends here. With the next line it guarantees
    // that the search below finds a key that is neither the first nor past the end.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The segment [a, b] with a.time <= time < b.time.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *next;
    const ClipKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    switch (interpolation) {
        case CurveInterpolation::constant:
            return a.value;
        case CurveInterpolation::linear:
            return a.value + (b.value - a.value) * s;
        case CurveInterpolation::smooth:
            break;
    }
    // The slopes are per second, so they scale by the span.
    return Mathf::Hermite(s, a.value, span * a.outTangent, b.value, span * b.inTangent);
}

}  // namespace engine
