/*
 * Ties a collider's life to the physics world in force at its construction: it registers there,
 * passes on enabling, disabling and shape changes, and unregisters when destroyed. A world that
 * goes first clears _world, hence the null checks. World shapes are computed afresh from the
 * transform on each request; only the attached body is cached.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Bounds WorldShape::bounds() const {
    switch (kind) {
        case ShapeKind::Sphere:
            return Bounds(a, glm::vec3(radius * 2.0f));
        case ShapeKind::Capsule:
            return Bounds::MinMax(glm::min(a, b) - glm::vec3(radius),
                                  glm::max(a, b) + glm::vec3(radius));
        case ShapeKind::Box: {
            // Each world axis gathers the reach of all three box axes: with half sizes of 1, a box
            // turned 45 degrees about z reaches about 1.41 along x.
            const glm::vec3 e = glm::abs(axes[0]) * halfSize.x + glm::abs(axes[1]) * halfSize.y +
                                glm::abs(axes[2]) * halfSize.z;
            return Bounds(a, e * 2.0f);
        }
    }
    return {};
}

Collider::Collider() {
    _world = &Physics();
    _world->Register(*this);
}

Collider::~Collider() {
    if (_world) _world->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    const void* parent = transform().parent();
    const uint64_t generation = _world ? _world->bodyGeneration() : 0;
    if (_bodyCacheGeneration != generation || _bodyCacheParent != parent) {
        _bodyCache = gameObject().GetComponentInParent<Rigidbody>(true);
        _bodyCacheGeneration = generation;
        _bodyCacheParent = parent;
    }
    return _bodyCache;
}

WorldShape Collider::ComputeWorldShape() const { return ShapeAt(ComputeWorldPose(transform())); }

void Collider::OnEnable() {
    if (_world) _world->Activate(*this);
}
void Collider::OnDisable() {
    if (_world) _world->Deactivate(*this);
}
void Collider::MarkChanged() {
    if (_world) _world->ShapeChanged(*this);
}

}  // namespace engine
