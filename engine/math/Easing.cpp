/*
 * Turns a progress into an eased one with a closed formula for each curve. Evaluate settles NaN
 * and both ends first, so the formulas only see t strictly between 0 and 1. Most out curves mirror
 * an in curve as 1 - f(1 - t), and the in_out curves join two half-size pieces at 0.5.
 */
#include "engine/math/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float pi = 3.14159265358979f;
// The overshoot of the back curves (about 10 %).
constexpr float backOvershoot = 1.70158f;

// Four parabolas that meet at height 1. Each later one shifts t to its own lowest point and adds
// that point's height: at t = 2 / 2.75 the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::linear:
            return t;
        case Ease::in_quad:
            return t * t;
        case Ease::out_quad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::in_out_quad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::in_cubic:
            return t * t * t;
        case Ease::out_cubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::in_out_cubic: {
            // The factor 4 brings each half to 0.5 at the join: 4 * 0.125.
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::in_sine:
            return 1.0f - std::cos(t * pi * 0.5f);
        case Ease::out_sine:
            return std::sin(t * pi * 0.5f);
        case Ease::in_out_sine:
            return 0.5f * (1.0f - std::cos(t * pi));
        case Ease::in_back:
            // Negative until t reaches about 0.63; t = 0.5 gives about -0.09.
            return t * t * ((backOvershoot + 1.0f) * t - backOvershoot);
        case Ease::out_back: {
            // The mirror of in_back: rushes past the end, then eases back onto it.
            const float u = t - 1.0f;
            return 1.0f + u * u * ((backOvershoot + 1.0f) * u + backOvershoot);
        }
        case Ease::in_out_back: {
            // The larger factor makes up for the halving below, so the overshoot stays near 10 %.
            constexpr float s = backOvershoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((s + 1.0f) * u - s);
            }
            // Runs from -1 to 0, which takes the result from 0.5 to 1.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::out_bounce:
            return OutBounce(t);
        case Ease::out_elastic:
            // A sine fading around 1. It overshoots, to about 1.35 at t = 0.15, and would end near
            // 1.0005 without the early return for t >= 1.
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * pi / 3.0f)) +
                   1.0f;
    }
    return t;
}

}  // namespace engine
