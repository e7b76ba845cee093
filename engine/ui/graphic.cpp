/*
 * Looks up a graphic's rectangle and canvas on each call and tests screen points against that
 * rectangle.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    // An object without a RectTransform is never hit.
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

}  // namespace engine
