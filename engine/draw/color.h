/*
 * Mixes colours as floats and turns them into 8-bit channels at the very end. The Color functions
 * return new values and do not clamp, so a product or a blend may leave 0..1 on the way; ToRgba8
 * brings it back into range.
 */
#pragma once
// Colours as the draw list takes them: straight (not premultiplied) RGBA in 0..1.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    bool operator==(const Rgba8&) const = default;
};

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // 0xRRGGBB, the way designers write colours.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Color White(float alpha = 1.0f) { return {1.0f, 1.0f, 1.0f, alpha}; }
    static constexpr Color Black(float alpha = 1.0f) { return {0.0f, 0.0f, 0.0f, alpha}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // The UI keeps colours as glm vectors.
    static constexpr Color From(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    constexpr glm::vec4 ToVec4() const { return {r, g, b, a}; }

    // t is not clamped: a value outside 0..1 runs past the end colours.
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white or black by t, keeping alpha.
    constexpr Color Lighter(float t) const { return Lerp(*this, White(a), t); }
    constexpr Color Darker(float t) const { return Lerp(*this, Black(a), t); }
    // Alpha is multiplied too, so a tint of alpha 0.5 also halves the opacity.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    // Clamping comes first, because a float outside the byte range has no defined conversion.
    // Values round to the nearest step: 0.5 gives 127.5, which becomes 128.
    Rgba8 ToRgba8() const {
        auto byte = [](float v) {
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace engine
