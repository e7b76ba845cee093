/*
 * Fills the icon, flag and name of a row, shortening the name before it reaches the label. SetName
 * reads the label's width at that moment and leaves the search for a fitting cut to CutToWidth, so
 * a later resize does not recut the name. An empty reference turns a setter into a no-op.
 */
#include "ui/profile/profile_preview.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace UI {

namespace {
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// In UTF-8 the later bytes of a code point have the top bits 10: 0xA9 & 0xC0 is 0x80, while 'a'
// (0x61) gives 0x40.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string CutToWidth(std::string_view text, const engine::Text& label, float width) {
    auto measure = [&](std::string_view s) {
        return engine::Text::Measure(s, label.fontName, label.fontSize).x;
    };
    if (measure(text) <= width) return std::string(text);
    // Shortest first would be slow for a long paste; halve the range of code-point ends instead.
    size_t lo = 0;
    size_t hi = text.size();
    // lo and hi stay on code-point ends, and the search relies on longer starts measuring wider.
    // With "añb" (4 bytes), mid is 2, inside the ñ, and moves to 3; if that is too wide, back
    // steps from 2 to 1 and hi becomes 1. When no start fits, lo stays 0 and the ellipsis is
    // returned alone.
    while (lo < hi) {
        // Rounding up keeps mid above lo; rounding down would loop forever once hi is lo + 1 and
        // that candidate fits.
        size_t mid = (lo + hi + 1) / 2;
        while (mid < text.size() && IsContinuation(text[mid])) ++mid;
        if (mid > hi) mid = hi;
        std::string candidate(text.substr(0, mid));
        candidate += kEllipsis;
        if (measure(candidate) <= width) {
            lo = mid;
        } else {
            size_t back = mid - 1;
            while (back > 0 && IsContinuation(text[back])) --back;
            hi = back < lo ? lo : back;
        }
    }
    return std::string(text.substr(0, lo)) + std::string(kEllipsis);
}

void ProfilePreview::SetName(const std::string& name) {
    engine::Text* label = nameText.Get();
    if (!label) return;
    const auto* rect = label->GetComponent<engine::RectTransform>();
    label->SetText(rect ? CutToWidth(name, *label, rect->rect().width()) : name);
}

void ProfilePreview::SetIcon(const std::string& sprite) {
    if (engine::Image* image = icon.Get()) image->spriteName = sprite;
}

void ProfilePreview::SetFlag(const std::string& sprite) {
    if (engine::Image* image = flag.Get()) image->spriteName = sprite;
}

}  // namespace UI
