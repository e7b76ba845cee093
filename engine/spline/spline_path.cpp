/*
 * Refills one kept buffer with the points in world space, then fits the curve to it; repeated
 * rebuilds reuse the buffer's capacity.
 */
#include "engine/spline/spline_path.h"

#include "engine/core/transform.h"

namespace engine {

void SplinePath::Rebuild() {
    _world.clear();
    _world.reserve(points.size());
    const Transform& t = transform();
    for (const glm::vec3& p : points) _world.emplace_back(t.TransformPoint(p));
    _spline.Rebuild(_world);
}

}  // namespace engine
