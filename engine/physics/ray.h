#pragma once
// Ray and Plane: the geometry of pointer picking. Cameras make rays from screen points; the
// physics world casts them against colliders, and dragged objects cast them onto a plane.
#include <optional>

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when made by Ray(origin, direction)

    Ray() = default;
    Ray(const glm::vec3& from, const glm::vec3& dir) : origin(from), direction(Normalised(dir)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 Normalised(const glm::vec3& d) {
        const float len = glm::length(d);
        return len > 0.0f ? d / len : glm::vec3(0.0f);
    }
};

struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // signed: dot(normal, point) + distance == 0 on the plane

    Plane() = default;
    Plane(const glm::vec3& inNormal, const glm::vec3& inPoint)
        : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}

    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
    // Distance along the ray to the plane; none when the ray is parallel to it or the plane lies
    // behind the origin.
    std::optional<float> Raycast(const Ray& ray) const {
        const float denom = glm::dot(ray.direction, normal);
        if (denom > -1e-8f && denom < 1e-8f) return std::nullopt;
        const float t = -GetDistanceToPoint(ray.origin) / denom;
        if (t < 0.0f) return std::nullopt;
        return t;
    }
};

}  // namespace engine
