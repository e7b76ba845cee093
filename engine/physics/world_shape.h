#pragma once
// WorldShape: a collider's shape placed in the world (after position, rotation and scale). The
// physics world caches one per collider each step; the draw layer may read it for debug outlines.
#include <glm/glm.hpp>

#include "engine/physics/bounds.h"

namespace engine {

enum class ShapeKind { Sphere = 0, Capsule = 1, Box = 2 };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    // Sphere: centre in a. Capsule: the segment a..b between the centres of its end caps.
    // Box: centre in a.
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    glm::vec3 halfSize{0.0f};                               // box: half extents along the axes

    Bounds bounds() const;
    // Moved by a world offset.
    WorldShape Translated(const glm::vec3& offset) const {
        WorldShape s = *this;
        s.a += offset;
        s.b += offset;
        return s;
    }
};

}  // namespace engine
