/*
 * Measures objects by walking their transform trees depth first and merging the box of each
 * renderer found. A flag travels with the growing box to tell whether it holds anything yet.
 */
#include "battle/bound_calculator.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace {

// The first box replaces `out` instead of being merged, since merging with the initial empty box
// would stretch the result to the origin.
void Grow(const engine::Renderer& renderer, bool& any, engine::Bounds& out) {
    const engine::Bounds b = renderer.bounds();
    if (!any) {
        out = b;
        any = true;
    } else {
        out.Encapsulate(b);
    }
}

void GatherBelow(const engine::GameObject& object, bool& any, engine::Bounds& out) {
    for (engine::Transform* child : object.transform().children()) {
        const engine::GameObject& go = child->gameObject();
        for (engine::Renderer* r : go.GetComponents<engine::Renderer>()) Grow(*r, any, out);
        GatherBelow(go, any, out);
    }
}

float Factor(float wanted, float size) { return size != 0.0f ? wanted / size : 0.0f; }

}  // namespace

engine::Bounds BoundCalculator::GetBounds(const std::vector<engine::GameObject*>& objects) {
    engine::Bounds out;
    bool any = false;
    for (const engine::GameObject* object : objects) {
        if (object) GatherBelow(*object, any, out);
    }
    return any ? out : engine::Bounds();
}

engine::Bounds BoundCalculator::GetBounds(const engine::GameObject& object) {
    engine::Bounds out;
    bool any = false;
    for (engine::Renderer* r : object.GetComponents<engine::Renderer>()) Grow(*r, any, out);
    GatherBelow(object, any, out);
    return any ? out : engine::Bounds();
}

glm::vec3 BoundCalculator::SetUnitScale(const engine::GameObject& object, float x, float y,
                                        float z) {
    const glm::vec3 size = GetBounds(object).size();
    const float sx = Factor(x, size.x);
    const float sz = Factor(z, size.z);
    // With y = -1, factors of 2 for x and 3 for z give 2 for y.
    const float sy = y != -1.0f ? y : (sx < sz ? sx : sz);
    // The measured size already includes the current scale, so the factors multiply it: a width of
    // 2 at scale 1.5, wanted as 4, gives factor 2 and scale 3.
    return object.transform().localScale() * glm::vec3(sx, sy, sz);
}
