#pragma once
// Text: a label. Sizes are in canvas units; the draw layer renders the run inside the rectangle
// with the alignment. Best fit picks the largest size between the two limits at which the text
// fits the rectangle, measured by the measurer the text backend installs.
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text final : public Graphic {
public:
    // Width and height of a run at a font size, in canvas units.
    using Measurer =
        std::function<glm::vec2(std::string_view text, std::string_view font, int size)>;

    const std::string& text() const { return _text; }
    // A new text may change the size a layout group gives the label: it tells the canvases.
    void SetText(std::string text);
    std::string fontName;  // empty: the draw layer's default font
    int fontSize = 36;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 60;

    // The size drawn: fontSize, or the best fit.
    int EffectiveFontSize() const;
    glm::vec2 PreferredSize() const;  // at fontSize

    // Installed by the text backend; without one a rough estimate of the glyph advance is used.
    static void SetMeasurer(Measurer measurer);
    static glm::vec2 Measure(std::string_view text, std::string_view font, int size);
    // The text with line breaks put at spaces so each line fits `width` at `size`, for texts
    // whose length is not known when the screen is laid out (tips, translations). A word wider
    // than the width keeps a line of its own; breaks already in the text stay.
    static std::string Wrapped(std::string_view text, std::string_view font, int size, float width);

    void FillDrawItem(UIDrawItem& item) const override;
    // A layout group sizes its children by their labels.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _text;
};

}  // namespace engine
