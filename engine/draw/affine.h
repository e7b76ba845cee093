#pragma once
// A 2D affine transform for the draw list: p' = xAxis * p.x + yAxis * p.y + origin.
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

struct Affine2 {
    glm::vec2 xAxis{1.0f, 0.0f};
    glm::vec2 yAxis{0.0f, 1.0f};
    glm::vec2 origin{0.0f, 0.0f};

    static Affine2 Translate(glm::vec2 t) { return {{1.0f, 0.0f}, {0.0f, 1.0f}, t}; }
    static Affine2 Scale(glm::vec2 s) { return {{s.x, 0.0f}, {0.0f, s.y}, {0.0f, 0.0f}}; }
    // Counter-clockwise, radians (y is up).
    static Affine2 Rotate(float radians) {
        const float c = std::cos(radians), s = std::sin(radians);
        return {{c, s}, {-s, c}, {0.0f, 0.0f}};
    }
    // Translate to `pivot`, rotate, scale, in the order a sprite is usually placed.
    static Affine2 Place(glm::vec2 pivot, float radians, glm::vec2 scale = glm::vec2(1.0f)) {
        return Translate(pivot) * Rotate(radians) * Scale(scale);
    }

    glm::vec2 Apply(glm::vec2 p) const { return xAxis * p.x + yAxis * p.y + origin; }
    glm::vec2 ApplyVector(glm::vec2 v) const { return xAxis * v.x + yAxis * v.y; }
    // The factor by which areas scale, as a length: what a circle's radius or a font size uses.
    float UniformScale() const {
        return std::sqrt(std::abs(xAxis.x * yAxis.y - xAxis.y * yAxis.x));
    }
    bool IsIdentity() const {
        return xAxis == glm::vec2(1.0f, 0.0f) && yAxis == glm::vec2(0.0f, 1.0f) &&
               origin == glm::vec2(0.0f);
    }

    // (a * b).Apply(p) == a.Apply(b.Apply(p)).
    friend Affine2 operator*(const Affine2& a, const Affine2& b) {
        return {a.ApplyVector(b.xAxis), a.ApplyVector(b.yAxis), a.Apply(b.origin)};
    }
};

}  // namespace engine
