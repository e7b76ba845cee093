#pragma once
// An axis-aligned rectangle: position is the bottom-left corner, y up.
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min, max - min}; }

    glm::vec2 min() const { return position; }
    glm::vec2 max() const { return position + size; }
    glm::vec2 center() const { return position + size * 0.5f; }
    float xMin() const { return position.x; }
    float yMin() const { return position.y; }
    float xMax() const { return position.x + size.x; }
    float yMax() const { return position.y + size.y; }
    float width() const { return size.x; }
    float height() const { return size.y; }

    // Edges count as inside, so a point on a shared edge hits both neighbours.
    bool Contains(glm::vec2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    // The overlap; empty (zero size) when the two do not meet.
    Rect Intersect(const Rect& o) const {
        const glm::vec2 lo = glm::max(min(), o.min());
        const glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return MinMax(lo, hi);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
