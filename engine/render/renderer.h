#pragma once
// Renderer: something visible on its object: a simple shape the draw layer knows (box, sphere,
// capsule, cylinder, quad) of a local size, painted with a material and tinted by `color`.
// bounds() is its world-space box. Other visible things (text, sprites) derive and report their
// own local box. The draw layer walks Renderer::All().
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world_registry.h"
#include "engine/physics/bounds.h"
#include "engine/render/material.h"

namespace engine {

class GameObject;

enum class RenderShape { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Quad = 4 };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    RenderShape shape = RenderShape::Box;
    // The shape's local box: centre and full size before the transform (a quad lies in the XY
    // plane; a capsule or cylinder stands along Y).
    glm::vec3 localCenter{0.0f};
    glm::vec3 localSize{1.0f};
    glm::vec4 color{1.0f};
    bool castShadows = true;
    int sortingOrder = 0;

    const MaterialPtr& sharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own material: copied from the shared one the first time it is asked for,
    // so that changing it leaves other renderers alone.
    Material& material();
    void SetMaterial(MaterialPtr material) { SetSharedMaterial(std::move(material)); }

    // World-space box around the shape's local box as the transform places it.
    Bounds bounds() const;
    virtual Bounds localBounds() const { return Bounds(localCenter, localSize); }
    // The colour to paint: the material's colour times the renderer's tint.
    glm::vec4 finalColor() const;

    static const std::vector<Renderer*>& All();

private:
    MaterialPtr _sharedMaterial;
    bool _ownsMaterial = false;
    RegistryEntry<Renderer> _entry{this};  // in the world it was made in
};

// Combined world bounds of renderers, enabled or not, on active objects.
// Bounds of the object's own renderer (first, if any) and of every renderer below it, grown in
// that order; empty (zero centre and size) when there is none.
Bounds GetRendererBounds(const GameObject& object);
// Bounds of the renderers of every direct child of each object and all below them (the objects'
// own renderers are not included); empty when there is none.
Bounds GetRendererBoundsOfChildren(const std::vector<GameObject*>& objects);

}  // namespace engine
