// Linear RGBA colour in 0..1, as materials, UI graphics and the painter use it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Holds a colour as four floats, opaque white by default, built from channels or packed hex; the
// arithmetic leaves channels unclamped, and ToRgba8 limits them when packing.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xRRGGBB or 0xRRGGBBAA (set hasAlpha for the latter).
    static constexpr Color Hex(std::uint32_t rgb, bool hasAlpha = false) {
        // Makes room for an opaque alpha in the low byte: 0xFF8000 becomes 0xFF8000FF, so r = 1, g
        // = 128/255, b = 0, a = 1.
        if (!hasAlpha) rgb = (rgb << 8) | 0xFFu;
        return {((rgb >> 24) & 0xFF) / 255.0f, ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                (rgb & 0xFF) / 255.0f};
    }
    // t is not clamped: outside 0..1 it extrapolates past a or b.
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Packs to 8-bit RGBA (clamped, rounded).
    std::uint32_t ToRgba8() const {
        // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        // Red takes the lowest byte, the reverse of Hex, so little-endian memory holds R, G, B, A.
        return q(r) | (q(g) << 8) | (q(b) << 16) | (q(a) << 24);
    }
};

} // namespace engine
