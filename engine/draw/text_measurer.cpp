#include "engine/draw/text_measurer.h"

namespace engine {

glm::vec2 ApproxTextMeasurer::MeasureText(std::string_view text, float size,
                                          FontWeight weight) const {
    int codePoints = 0;
    for (const char ch : text) {
        // Continuation bytes of UTF-8 do not start a character.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++codePoints;
    }
    const float advance = weight == FontWeight::Bold ? 0.66f : 0.6f;
    return {static_cast<float>(codePoints) * size * advance, size * 1.17f};
}

}  // namespace engine
