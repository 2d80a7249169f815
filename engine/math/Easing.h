#pragma once

namespace engine {

// Easing curves: map a progress t in 0..1 to an eased progress that starts at 0 and ends at 1.
// The "back" curves overshoot (out_back passes 1 before settling), the others stay inside 0..1.
enum class Ease {
    linear,
    in_quad,
    out_quad,
    in_out_quad,
    in_cubic,
    out_cubic,
    in_out_cubic,
    in_sine,
    out_sine,
    in_out_sine,
    in_back,
    out_back,
    in_out_back,
    out_bounce,
    out_elastic,
};

// Evaluates the curve; t is clamped to 0..1 first, and the ends are exact.
float Evaluate(Ease ease, float t);

}  // namespace engine
