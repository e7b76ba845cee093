#pragma once
// Text metrics for laying text out in boxes. The renderer that draws the text measures it; the
// approximate measurer stands in where no fonts are loaded.
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

enum class FontWeight { Regular = 0, Bold = 1 };

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of one line of text and the height of its line box, in pixels, at a pixel size.
    virtual glm::vec2 MeasureText(std::string_view text, float size, FontWeight weight) const = 0;
};

// Fixed proportions close to DejaVu Sans: good enough for layout without fonts.
class ApproxTextMeasurer final : public TextMeasurer {
public:
    glm::vec2 MeasureText(std::string_view text, float size, FontWeight weight) const override;
};

}  // namespace engine
