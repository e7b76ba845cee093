#pragma once
// What the draw list's files share: the soft edge's width and the small vector helpers of its
// outlines.
#include <algorithm>
#include <numbers>

#include <glm/glm.hpp>

#include "engine/draw/color.h"

namespace engine::draw_detail {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;
// The soft edge that stands in for antialiasing, in pixels.
inline constexpr float kFeather = 1.0f;

inline Rgba8 Transparent(Rgba8 c) { return {c.r, c.g, c.b, 0}; }

inline glm::vec2 SafeNormalize(glm::vec2 v, glm::vec2 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

// Outward unit normal of edge a->b for a polygon of the given winding.
inline glm::vec2 EdgeNormal(glm::vec2 a, glm::vec2 b, float winding) {
    const glm::vec2 d = SafeNormalize(b - a, {1.0f, 0.0f});
    return glm::vec2(d.y, -d.x) * winding;
}

// Miter direction at a corner, scaled so the offset edges stay `1` away, limited at sharp tips.
inline glm::vec2 Miter(glm::vec2 nPrev, glm::vec2 nNext, float limit) {
    const glm::vec2 n = SafeNormalize(nPrev + nNext, nPrev);
    const float cosHalf = std::max(glm::dot(n, nPrev), 1.0f / limit);
    return n / cosHalf;
}

}  // namespace engine::draw_detail
