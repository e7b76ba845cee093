#pragma once
// What the draw layer needs to paint one UI graphic: produced by Canvas::CollectDrawItems in
// drawing order (later items on top). All positions are screen pixels, origin bottom-left, y up.
// The string views point into the components and stay valid until the UI changes them, which is
// after the frame's drawing.
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/rect.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Canvas;
class Graphic;

enum class UIDrawKind { Image = 0, Text = 1 };
enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

struct UIDrawItem {
    UIDrawKind kind = UIDrawKind::Image;
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    int canvasSortOrder = 0;
    // Bottom-left, top-left, top-right, bottom-right, after rotation and scale. For a horizontal
    // or vertical fill the quad is already cut to the filled part and uvMin/uvMax follow it.
    std::array<glm::vec2, 4> corners{};
    // Rotation about the screen normal in degrees, and screen pixels per canvas unit along the
    // element's y axis (font sizes are in canvas units).
    float rotationDegrees = 0.0f;
    float pixelScale = 1.0f;
    // Graphic colour × selectable tint; alpha also × the inherited canvas-group alpha.
    glm::vec4 color{1.0f};
    std::string_view material;
    bool clipped = false;
    Rect clipRect;  // in screen pixels, when clipped

    // Images. An empty sprite name is a plain rectangle of the colour.
    std::string_view sprite;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    bool preserveAspect = false;
    ImageType imageType = ImageType::Simple;
    // For Radial360 the draw layer cuts the pie: fillAmount of a turn from fillOrigin (0 bottom,
    // 1 right, 2 top, 3 left), clockwise or not.
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    // Texts.
    std::string_view text;
    std::string_view font;
    int fontSize = 0;  // after best fit
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
