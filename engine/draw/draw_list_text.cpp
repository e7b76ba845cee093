// Text: laid out in lines through the measurer and kept as runs for the backend.
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_list_detail.h"

namespace engine {

using namespace draw_detail;

// Splits text at newlines, aligns each line by its measured width and stores it as a run whose
// characters live in the shared _chars. Both Text overloads lead to TextAt, the box one after
// choosing an anchor and perhaps a smaller size. TextAt measures the whole block first to find its
// top, then hands each line that has characters to AddTextLine, which converts it to screen space.
void DrawList::Text(std::string_view text, glm::vec2 anchor, const TextStyle& style) {
    TextAt(text, anchor, style, style.size);
}

void DrawList::Text(std::string_view text, const Box& box, const TextStyle& style) {
    float size = style.size;
    if (style.shrinkToFit && box.width() > 0.0f) {
        float widest = 0.0f;
        size_t start = 0;
        // Including the end position gives empty text, or text after a final newline, an empty
        // line of its own. The last step moves start past the size and ends the loop.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            widest = std::max(
                widest,
                _measurer->MeasureText(text.substr(start, end - start), size, style.weight).x);
            start = end + 1;
        }
        // Relies on width growing in proportion to size: a widest line of 200 in a box of 150
        // takes size 20 down to 15.
        if (widest > box.width()) size *= box.width() / widest;
    }
    glm::vec2 anchor;
    switch (style.align) {
        case TextAlign::Left:
            anchor.x = box.min().x;
            break;
        case TextAlign::Center:
            anchor.x = box.center().x;
            break;
        case TextAlign::Right:
            anchor.x = box.max().x;
            break;
    }
    switch (style.valign) {
        case TextVAlign::Bottom:
            anchor.y = box.min().y;
            break;
        case TextVAlign::Middle:
            anchor.y = box.center().y;
            break;
        case TextVAlign::Top:
            anchor.y = box.max().y;
            break;
    }
    TextAt(text, anchor, style, size);
}

void DrawList::TextAt(std::string_view text, glm::vec2 anchor, const TextStyle& style, float size) {
    if (size <= 0.0f) return;
    float total = 0.0f;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        total += _measurer->MeasureText(text.substr(start, end - start), size, style.weight).y;
        start = end + 1;
    }
    // With y up, two lines of height 20 centred on 100 start at 120, and the second line's top is
    // at 100.
    float top = anchor.y;
    if (style.valign == TextVAlign::Middle) top += total * 0.5f;
    if (style.valign == TextVAlign::Bottom) top += total;
    start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const glm::vec2 m = _measurer->MeasureText(line, size, style.weight);
        float x = anchor.x;
        if (style.align == TextAlign::Center) x -= m.x * 0.5f;
        if (style.align == TextAlign::Right) x -= m.x;
        // An empty line stores no run, but its height still moves the next line down.
        if (!line.empty()) AddTextLine(line, {x, top}, m.x, size, style);
        top -= m.y;
        start = end + 1;
    }
}

void DrawList::AddTextLine(std::string_view line, glm::vec2 topLeftLocal, float width, float size,
                           const TextStyle& style) {
    const Affine2& t = _transforms.back();
    const float scale = t.UniformScale();
    TextRun run;
    run.offset = static_cast<uint32_t>(_chars.size());
    run.length = static_cast<uint32_t>(line.size());
    run.position = t.Apply(topLeftLocal);
    run.size = size * scale;
    run.width = width * scale;
    run.weight = style.weight;
    run.color = Shade(style.color);
    run.outline = style.outline * scale;
    run.outlineColor = Shade(style.outlineColor);
    run.shadowOffset = style.shadowOffset * scale;
    run.shadowColor = Shade(style.shadowColor);
    // Leaving before the append keeps unseen text out of _chars. A visible shadow alone does not
    // keep the run.
    if (run.color.a == 0 && (run.outline <= 0.0f || run.outlineColor.a == 0)) return;
    _chars.append(line);

    const bool clipped = !_clips.empty();
    // The command's start is the index the run takes in the push below.
    OpenCommand(DrawCommandKind::Text, _layer, clipped, clipped ? _clips.back() : Box{},
                static_cast<uint32_t>(_texts.size()))
        .count = 1;
    _texts.push_back(run);
}

}  // namespace engine
