/*
 * Holds a label's string, measures it and fills in its draw item. Measure does all the sizing, for
 * preferred size, wrapping and best fit alike, through one measurer shared by every label or else
 * the estimate. SetText, enabling and disabling report a layout change to the world; assigning the
 * public font fields does not.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {

namespace {

Text::Measurer& InstalledMeasurer() {
    // Built on first use, so a measurer can be installed even during static initialisation.
    static Text::Measurer measurer;
    return measurer;
}

// Without a font backend: about 0.55 em per character, one line per newline.
glm::vec2 EstimateSize(std::string_view text, int size) {
    int lines = 1;
    int longest = 0;
    int current = 0;
    for (const char ch : text) {
        if (ch == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // Count code points, not bytes: skip UTF-8 continuation bytes.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) longest = std::max(longest, ++current);
    }
    // Three characters at size 20 come to 33 wide and 20 high.
    return {0.55f * static_cast<float>(size) * static_cast<float>(longest),
            static_cast<float>(size * lines)};
}

}  // namespace

void Text::SetText(std::string text) {
    // Setting the same text every frame costs no layout change.
    if (text == _text) return;
    _text = std::move(text);
    gameObject().scene().world().NoteLayoutChange();
}

void Text::OnEnable() { gameObject().scene().world().NoteLayoutChange(); }

void Text::OnDisable() { gameObject().scene().world().NoteLayoutChange(); }

void Text::SetMeasurer(Measurer measurer) { InstalledMeasurer() = std::move(measurer); }

glm::vec2 Text::Measure(std::string_view text, std::string_view font, int size) {
    // Measurers size one line; a text with line breaks is as wide as its widest line and as
    // tall as its lines together (the draw layer breaks it the same way).
    glm::vec2 total{0.0f};
    for (;;) {
        const size_t br = text.find('\n');
        const std::string_view line = text.substr(0, br);
        const Measurer& m = InstalledMeasurer();
        const glm::vec2 s = m ? m(line, font, size) : EstimateSize(line, size);
        total.x = std::max(total.x, s.x);
        total.y += s.y;
        // The test comes after measuring, so empty text and the part after a final newline each
        // count as a line: "ab\n" is two lines high.
        if (br == std::string_view::npos) break;
        text.remove_prefix(br + 1);
    }
    return total;
}

std::string Text::Wrapped(std::string_view text, std::string_view font, int size, float width) {
    std::string out;
    std::string line;
    auto flush = [&] {
        out += line;
        line.clear();
    };
    size_t at = 0;
    while (at <= text.size()) {
        const size_t stop = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, stop - at);
        if (!line.empty()) {
            const std::string joined = line + " " + std::string(word);
            // Words are added while the joined line fits. With the estimate at size 20 and width
            // 100, nine characters fit: "one two three" keeps "one two" (77) and moves "three"
            // down, as all 13 would take 143.
            if (Measure(joined, font, size).x <= width) {
                line = joined;
            } else {
                flush();
                out += '\n';
                line = word;
            }
        } else {
            // The first word of a line is taken unmeasured, which is how an overlong word stays
            // whole.
            line = word;
        }
        if (stop == text.size()) break;
        if (text[stop] == '\n') {
            flush();
            out += '\n';
        }
        at = stop + 1;
    }
    flush();
    return out;
}

glm::vec2 Text::PreferredSize() const {
    glm::vec2 size = Measure(_text, fontName, fontSize);
    size.y *= lineSpacing;
    return size;
}

int Text::EffectiveFontSize() const {
    if (!bestFit) return fontSize;
    const int lo = std::min(bestFitMinSize, bestFitMaxSize);
    const int hi = std::max(bestFitMinSize, bestFitMaxSize);
    const RectTransform* rt = rectTransform();
    // With no rectangle to fit into, the upper limit is used.
    if (!rt) return hi;
    const glm::vec2 box = rt->rect().size;
    auto fits = [&](int size) {
        glm::vec2 s = Measure(_text, fontName, size);
        s.y *= lineSpacing;
        return s.x <= box.x && s.y <= box.y;
    };
    // Measured size grows with the font size, so the largest fitting size is a binary search.
    if (!fits(lo)) return lo;
    // `good` always fits; `bad` does not, or lies just past the upper limit. With limits 10 and 60
    // and 24 the largest that fits, the tries are 35, 22, 28, 25, 23 and 24.
    int good = lo;
    int bad = hi + 1;
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        if (fits(mid)) {
            good = mid;
        } else {
            bad = mid;
        }
    }
    return good;
}

void Text::FillDrawItem(UIDrawItem& item) const {
    item.kind = UIDrawKind::Text;
    item.text = _text;
    item.font = fontName;
    // With best fit on, the search runs again on each call, since the size is not kept.
    item.fontSize = EffectiveFontSize();
    item.lineSpacing = lineSpacing;
    item.alignment = alignment;
}

}  // namespace engine
