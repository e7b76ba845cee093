/*
 * Turns a screen size into a positive canvas scale, either fixed or derived from the ratios of
 * screen to reference size.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
    float scale = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        scale = scaleFactor;
    } else if (screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f &&
               referenceResolution.y > 0.0f) {
        const glm::vec2 ratio = screenSize / referenceResolution;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                scale = std::min(ratio.x, ratio.y);
                break;
            case ScreenMatchMode::Shrink:
                scale = std::max(ratio.x, ratio.y);
                break;
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                // Blending logarithms treats doubling and halving as equal and opposite: ratios 2
                // and 0.5 at t = 0.5 give 1, where a plain average gives 1.25.
                scale = std::exp2(std::log2(ratio.x) * (1.0f - t) + std::log2(ratio.y) * t);
                break;
            }
        }
    }
    // Callers divide by this result, so zero, negative, infinite and NaN scales become 1.
    return (std::isfinite(scale) && scale > 0.0f) ? scale : 1.0f;
}

}  // namespace engine
