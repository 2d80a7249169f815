#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keys by what they mean on a desktop keyboard; the back key of a phone arrives as escape.
// clang-format off
enum class KeyCode {
    none,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    alpha0, alpha1, alpha2, alpha3, alpha4, alpha5, alpha6, alpha7, alpha8, alpha9,
    space, enter, escape, backspace, tab, delete_key,
    left_arrow, right_arrow, up_arrow, down_arrow,
    left_shift, right_shift, left_control, right_control, left_alt, right_alt,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    count
};
// clang-format on

// Lower-case names as scripts and content write them: "a", "0", "space", "enter", "escape",
// "left", "right", "up", "down", "left_shift", "f1", ...
std::string_view KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
