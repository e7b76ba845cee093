#pragma once
// Tween shortcuts for UI values: anchored position and size of a RectTransform, canvas-group and
// graphic fades, graphic colours, image fills and layout sizes. Each tween has its component as
// target, so it stops when the component is destroyed and tween::Kill(component) stops it.
#include <glm/glm.hpp>

#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class LayoutElement;
class RectTransform;

namespace tween {

Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween SizeDelta(RectTransform& rect, glm::vec2 to, float duration);
Tween Fade(CanvasGroup& group, float to, float duration);
Tween Fade(Graphic& graphic, float to, float duration);  // colour alpha, keeping r, g, b
Tween Color(Graphic& graphic, glm::vec4 to, float duration);
Tween FillAmount(Image& image, float to, float duration);
Tween PreferredWidth(LayoutElement& element, float to, float duration);

}  // namespace tween
}  // namespace engine
