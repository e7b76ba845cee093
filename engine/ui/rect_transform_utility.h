#pragma once
// Conversions between screen pixels and UI rectangles. UI world space is screen space (see
// RectTransform), so a screen point meets a rectangle where the line through the point along the
// screen normal crosses the rectangle's plane; that also holds for rectangles tilted in 3D. The
// camera argument is the canvas's camera (null for an overlay canvas); it is accepted so that
// callers can pass what they have, and does not change the result.
#include <glm/glm.hpp>

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {

// False when the rectangle's plane is edge-on to the screen or collapsed (zero scale).
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        const Camera* camera, glm::vec3& worldPoint);
// The point in the rectangle's local space (origin at its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        const Camera* camera, glm::vec2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                  const Camera* camera = nullptr);
glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
glm::vec2 LocalToScreenPoint(const RectTransform& rect, glm::vec2 localPoint);

}  // namespace RectTransformUtility
}  // namespace engine
