/*
 * A colour value type whose operations are constexpr, so colours can be built and mixed in
 * compile-time constants. Binary operators return new colours, and the compound assignments and
 * Lerp are thin layers over them and LerpUnclamped.
 */
#pragma once

namespace engine {

// A colour with channels in 0..1. Arithmetic works per channel (alpha included), as blends and
// tints expect; nothing is clamped until a renderer draws the colour.
struct Color {
    // The defaults make opaque white, which leaves a colour unchanged when used as a tint.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // The colour channels are zero too, so halfway from Clear to Red is {0.5, 0, 0, 0.5}, a
    // darkened red; fade from Red().WithAlpha(0) to keep the hue.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Not equal to {1, 1, 0, 1}: green is a little lower and blue a little above zero.
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Every channel blended on its own; Lerp clamps t to 0..1.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        // A t outside 0..1 extrapolates: 0.2 to 0.6 at 1.5 gives 0.8.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The weights add up to 1, so grey 0.5 stays 0.5; alpha plays no part.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        // Alpha is subtracted as well, so the difference of two opaque colours has alpha 0.
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // A tint: channel by channel.
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float s) {
        // Scales alpha too; follow with WithAlpha to darken a colour but keep it opaque.
        return {x.r * s, x.g * s, x.b * s, x.a * s};
    }
    friend constexpr Color operator*(float s, const Color& x) { return x * s; }
    friend constexpr Color operator/(const Color& x, float s) {
        return {x.r / s, x.g / s, x.b / s, x.a / s};
    }
    // The whole result is built before it is stored, so a colour can be added to itself.
    constexpr Color& operator+=(const Color& y) { return *this = *this + y; }
    constexpr Color& operator-=(const Color& y) { return *this = *this - y; }
    constexpr Color& operator*=(const Color& y) { return *this = *this * y; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
