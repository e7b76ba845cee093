#pragma once
// Bounds: an axis-aligned box in world space (centre and half-size). Colliders and renderers report
// theirs; the broad phase and whatever sizes itself by them read them.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& centre, const glm::vec3& size) : center(centre), extents(size * 0.5f) {}
    static Bounds MinMax(const glm::vec3& min, const glm::vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void SetMinMax(const glm::vec3& lo, const glm::vec3& hi) { *this = MinMax(lo, hi); }

    // Grows to take in the point or the other box.
    void Encapsulate(const glm::vec3& point) {
        SetMinMax(glm::min(min(), point), glm::max(max(), point));
    }
    void Encapsulate(const Bounds& other) {
        SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    void Expand(float amount) { extents += glm::vec3(amount * 0.5f); }

    // Touching faces count as meeting.
    bool Intersects(const Bounds& o) const {
        const glm::vec3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y && a.z <= d.z && c.z <= b.z;
    }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
