/*
 * Keeps keyframes sorted by time, one per time, and samples the curve they form. The factories and
 * SetKeys insert through AddKey, which holds that order; the binary searches and the division by a
 * segment's length rest on it. Evaluate settles curves with no key or one key itself, brings the
 * time into the key range with WrapTime, then blends the two keys around it.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) {
    SetKeys(std::move(keyframes));
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // One key remains and valueEnd is dropped, since the slope below would divide by zero.
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    // This slope on both facing tangents makes the Hermite segment a straight line: 0 to 10 over 2
    // seconds gives 5.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keyframes) {
    keys.clear();
    for (const Keyframe& k : keyframes)
        AddKey(k);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time) {
        *it = key;
    } else {
        // Inserting can move the keys in memory, so the returned iterator must replace the old one
        // before the index is taken.
        it = keys.insert(it, key);
    }
    return static_cast<int>(it - keys.begin());
}

// Needs at least one key; Evaluate sees to that.
float AnimationCurve::WrapTime(float time) const {
    const float start = keys.front().time;
    const float end = keys.back().time;
    const float length = end - start;
    const WrapMode mode = time < start ? preWrapMode : postWrapMode;
    // Comes before the modes, so a looping curve at exactly its end time still gives the last key,
    // not the first.
    if (time >= start && time <= end) return time;
    if (!std::isfinite(time) || !(length > 0.0f)) return time < start ? start : end;
    // With keys from 1 to 3, time 3.5 loops to 1.5 and ping-pongs to 2.5.
    switch (mode) {
        case WrapMode::clamp:
            return time < start ? start : end;
        case WrapMode::loop:
            return start + Mathf::Repeat(time - start, length);
        case WrapMode::ping_pong:
            return start + Mathf::PingPong(time - start, length);
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || std::isnan(time)) return keys.front().value;
    time = WrapTime(time);

    // The segment [k0, k1] that holds the time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys.end()) return keys.back().value;
    if (next == keys.begin()) return keys.front().value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;

    // An infinite slope on either side of the segment makes it a step; in the Hermite sum it would
    // spoil the result.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    // Tangents are slopes per second, so they scale by the span.
    const float dt = k1.time - k0.time;
    return Mathf::Hermite((time - k0.time) / dt, k0.value, dt * k0.outTangent, k1.value,
                          dt * k1.inTangent);
}

}  // namespace engine
