/*
 * Maps points between the screen and a rectangle by way of world space, whose x and y are screen
 * pixels. The containment test builds on the local-point conversion, and that on the world-point
 * one, so a failure at the first step comes out as false. Conversions that read the Transform sync
 * the rectangle first, so its position is current.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine::RectTransformUtility {

namespace {
bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        const Camera*, glm::vec3& worldPoint) {
    rect.Sync();
    const Transform& t = rect.transform();
    const glm::vec3 scale = t.lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    const glm::vec3 normal = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    if (std::abs(normal.z) < 1e-6f) return false;
    const glm::vec3 origin(screenPoint, 0.0f);
    // Solves for the z at which the point meets the plane, hence the check against a normal.z near
    // zero above. An unrotated rectangle at z 5 has normal (0, 0, 1), so along is 5.
    const float along = glm::dot(normal, t.position() - origin) / normal.z;
    worldPoint = origin + glm::vec3(0.0f, 0.0f, along);
    return IsFinite(worldPoint);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        const Camera* camera, glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const glm::vec3 local = rect.transform().InverseTransformPoint(world);
    if (!IsFinite(local)) return false;
    // Written only on success; a false return leaves the caller's value untouched.
    localPoint = glm::vec2(local);
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                  const Camera* camera) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

glm::vec2 WorldToScreenPoint(const Camera*, const glm::vec3& worldPoint) {
    return glm::vec2(worldPoint);
}

glm::vec2 LocalToScreenPoint(const RectTransform& rect, glm::vec2 localPoint) {
    rect.Sync();
    return glm::vec2(rect.transform().TransformPoint(glm::vec3(localPoint, 0.0f)));
}

}  // namespace engine::RectTransformUtility
