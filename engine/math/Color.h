/*
 * Holds colors as floats for arithmetic and as bytes for compact storage. Color's operators work
 * on all four channels, alpha included, and do not clamp; Color32::From is where values are forced
 * into range. Going to bytes and back loses precision and anything outside 0 to 1.
 */
#pragma once
#include <cstdint>

namespace Engine {

// RGBA with float channels; values above 1 are kept as given (clamped only on conversion).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float aR, float aG, float aB, float aA = 1.0f) : r(aR), g(aG), b(aB), a(aA) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(Color x, Color y, float t) {
        // Clamping t keeps the result between the two colors, though channels above 1 in them
        // still pass through.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

// 8-bit channels.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;

    // Clamped to 0..1; NaN converts to 0 (a plain cast of it would be undefined).
    static constexpr std::uint8_t ToByte(float v) {
        v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        // Adding 0.5 makes the truncating cast round to nearest: 0.5 gives 127.5 + 0.5 = 128, and
        // 1 gives 255.5, cut to 255.
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
    static constexpr Color32 From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

} // namespace Engine
