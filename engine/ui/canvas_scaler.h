#pragma once
// CanvasScaler: how many screen pixels one canvas unit covers. The game lays out its screens for
// a 1080×1920 reference; on another screen the scale follows the chosen match:
// - Expand (the default): the smaller of width and height ratio, so the whole reference layout is
//   always on screen and the canvas grows in the other direction.
// - Shrink: the larger ratio; the canvas is cut in the other direction.
// - MatchWidthOrHeight: a logarithmic blend, 0 follows the width, 1 the height.
// ConstantPixelSize uses scaleFactor as it is.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;

    // Always positive: a zero or broken screen size or reference falls back to 1.
    float ComputeScaleFactor(glm::vec2 screenSize) const;
};

}  // namespace engine
