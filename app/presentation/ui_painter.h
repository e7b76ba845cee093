#pragma once
// UIPainter: the UI canvases as the player sees them. It takes the canvases' draw items (screen
// space, back to front) and paints them into a DrawList: images by sprite name through the
// sprite painters, plain images as rounded panels, buttons with a soft shadow, a darker lip and a
// gloss, filled images as bars and pie fills, texts aligned in their rectangles, clipped where
// their mask says. Canvas-group alpha arrives folded into each item's colour.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "app/presentation/repeated_drawing.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/picture_cache.h"
#include "engine/ui/ui_draw_item.h"

struct UIPaintStats {
    int images = 0;
    int sprites = 0;
    int buttons = 0;
    int fills = 0;
    int texts = 0;
};

class UIPainter {
public:
    UIPainter();

    // Collects every root canvas's items and paints them on the UI layer.
    void Paint(engine::DrawList& dl, glm::vec2 screen);
    // Paints the given items in order (tests and tools hand in their own).
    void PaintItems(engine::DrawList& dl, std::span<const engine::UIDrawItem> items,
                    glm::vec2 screen);

    // Where items that draw the same frame after frame keep their pictures this frame; null (the
    // default) fills every item's triangles.
    void SetPictures(engine::PictureCache* pictures) { _pictures = pictures; }
    // Items drawn from their picture in the last Paint.
    int repeated() const { return _repeatedCount; }

    std::span<const engine::UIDrawItem> items() const { return _items; }
    const UIPaintStats& stats() const { return _stats; }

private:
    void PaintItem(engine::DrawList& dl, const engine::UIDrawItem& item, glm::vec2 screen);
    void PaintText(engine::DrawList& dl, const engine::UIDrawItem& item, const engine::Box& box,
                   engine::Color color);
    void PaintImage(engine::DrawList& dl, const engine::UIDrawItem& item, const engine::Box& box,
                    engine::Color color, glm::vec2 screen);

    std::vector<engine::UIDrawItem> _items;
    UIPaintStats _stats;
    engine::DrawList _scratch;
    RepeatedDrawing _repeated;
    engine::PictureCache* _pictures = nullptr;
    int _repeatedCount = 0;
};
