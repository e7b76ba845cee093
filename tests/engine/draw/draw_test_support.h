#pragma once
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/draw/draw_list.h"

namespace engine {

// Every character 0.5 × size wide, lines 1.25 × size high: easy numbers for layout checks.
class FakeMeasurer final : public TextMeasurer {
public:
    glm::vec2 MeasureText(std::string_view text, float size, FontWeight weight) const override {
        const float perChar = weight == FontWeight::Bold ? 0.6f : 0.5f;
        return {static_cast<float>(text.size()) * size * perChar, size * 1.25f};
    }
};

struct Bounds {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    bool allFinite = true;
};

// Bounds of the vertices used by triangles, opaque or not.
inline Bounds VertexBounds(const DrawList& dl) {
    Bounds b;
    for (const DrawVertex& v : dl.vertices()) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) b.allFinite = false;
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

// Bounds of the vertices that are at least half opaque: the shape without its soft fringe.
inline Bounds SolidBounds(const DrawList& dl) {
    Bounds b;
    for (const DrawVertex& v : dl.vertices()) {
        if (v.color.a < 128) continue;
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

}  // namespace engine
