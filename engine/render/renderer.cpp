/*
 * Works out what a renderer paints with and how much world space it fills. A renderer shares its
 * material until `material()` is called, which swaps in a private copy. The free functions gather
 * renderers from object trees and merge their world boxes through Combine.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

Bounds Combine(const std::vector<Renderer*>& renderers) {
    if (renderers.empty()) return {};
    // Starting from the first box, not an empty one, keeps the world origin from being drawn into
    // the result.
    Bounds b = renderers.front()->bounds();
    for (size_t i = 1; i < renderers.size(); ++i) b.Encapsulate(renderers[i]->bounds());
    return b;
}

void GatherBelow(const GameObject& object, std::vector<Renderer*>& out) {
    // Starting at the children leaves out the object's own renderer, which GetRendererBounds adds
    // itself.
    for (Transform* child : object.transform().children()) {
        child->gameObject().GetComponentsInChildren<Renderer>(out);
    }
}
}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

const std::vector<Renderer*>& Renderer::All() { return WorldRegistry<Renderer>::Current(); }

void Renderer::SetSharedMaterial(MaterialPtr material) {
    _sharedMaterial = std::move(material);
    // The new material may be shared, so the next `material()` call must copy again.
    _ownsMaterial = false;
}

Material& Renderer::material() {
    if (!_ownsMaterial) {
        auto own = _sharedMaterial ? std::make_shared<Material>(*_sharedMaterial)
                                   : std::make_shared<Material>();
        own->name += " (Instance)";
        // From here `sharedMaterial()` returns the copy too, and later edits to the original no
        // longer show on this renderer.
        _sharedMaterial = std::move(own);
        _ownsMaterial = true;
    }
    return *_sharedMaterial;
}

Bounds Renderer::bounds() const {
    const glm::mat4 m = transform().localToWorldMatrix();
    const Bounds local = localBounds();
    const glm::vec3 c = glm::vec3(m * glm::vec4(local.center, 1.0f));
    const glm::mat3 r(m);
    // Absolute axis columns weighted by the half sizes give the tightest upright box around the
    // turned one: extents (1, 2, 3) turned 90 degrees about Z become (2, 1, 3).
    const glm::vec3 e = glm::abs(r[0]) * local.extents.x + glm::abs(r[1]) * local.extents.y +
                        glm::abs(r[2]) * local.extents.z;
    return Bounds(c, e * 2.0f);
}

glm::vec4 Renderer::finalColor() const {
    return (_sharedMaterial ? _sharedMaterial->color : glm::vec4(1.0f)) * color;
}

Bounds GetRendererBounds(const GameObject& object) {
    std::vector<Renderer*> renderers;
    if (Renderer* own = object.GetComponent<Renderer>()) renderers.push_back(own);
    GatherBelow(object, renderers);
    return Combine(renderers);
}

Bounds GetRendererBoundsOfChildren(const std::vector<GameObject*>& objects) {
    std::vector<Renderer*> renderers;
    for (const GameObject* o : objects) {
        if (o) GatherBelow(*o, renderers);
    }
    return Combine(renderers);
}

}  // namespace engine
