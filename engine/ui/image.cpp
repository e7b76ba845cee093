/*
 * Copies an image's settings into a draw item and, for linear fills, trims the quad and its
 * texture range together, so the sprite is cut and not squeezed.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN would pass through std::clamp, so non-finite amounts become 0.
    _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::FillDrawItem(UIDrawItem& item) const {
    item.kind = UIDrawKind::Image;
    item.sprite = spriteName;
    item.preserveAspect = preserveAspect;
    item.imageType = type;
    item.fillMethod = fillMethod;
    item.fillOrigin = fillOrigin;
    item.fillClockwise = fillClockwise;
    item.fillAmount = type == ImageType::Filled ? _fillAmount : 1.0f;
    item.uvMin = glm::vec2(0.0f);
    item.uvMax = glm::vec2(1.0f);
    // A radial fill keeps the whole quad and is described by the fill fields alone.
    if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return;

    // Cut the quad along the fill direction; corners are bl, tl, tr, br.
    auto& c = item.corners;
    const float f = _fillAmount;
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == 1) {
            // The right edge stays put: at 0.25 the left edge moves to a quarter width from it,
            // and uvMin.x becomes 0.75.
            c[0] = c[3] + (c[0] - c[3]) * f;
            c[1] = c[2] + (c[1] - c[2]) * f;
            item.uvMin.x = 1.0f - f;
        } else {
            c[3] = c[0] + (c[3] - c[0]) * f;
            c[2] = c[1] + (c[2] - c[1]) * f;
            item.uvMax.x = f;
        }
    } else {
        if (fillOrigin == 1) {
            c[0] = c[1] + (c[0] - c[1]) * f;
            c[3] = c[2] + (c[3] - c[2]) * f;
            item.uvMin.y = 1.0f - f;
        } else {
            c[1] = c[0] + (c[1] - c[0]) * f;
            c[2] = c[3] + (c[2] - c[3]) * f;
            item.uvMax.y = f;
        }
    }
}

}  // namespace engine
