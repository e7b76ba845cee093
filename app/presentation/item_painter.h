#pragma once
// ItemPainter: draws one kind of the world's items (zombies, turrets, slots, box faces...). The
// world painter keeps one per kind, registered by the kind it draws, and hands each item to its
// painter with the item's own object typed in WorldItem::source, so no painter looks its actor
// up or casts it.
#include "engine/draw/color.h"

namespace engine {
class DrawList;
class PictureCache;
}  // namespace engine
struct WorldItem;
struct WorldPaintStats;
struct WorldView;

// What a painter may use for one item.
struct ItemFrame {
    const WorldView& view;
    WorldPaintStats& stats;
    engine::PictureCache* pictures;  // null: everything shape by shape
    float fog;                       // how far the item is into the fog
    engine::Color fogColor;
};

class ItemPainter {
public:
    virtual ~ItemPainter() = default;
    // Once a frame, before the first item and after the last.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    // True when the painter puts the fog in itself (pictures carry theirs); otherwise the world
    // painter's fog is around Paint.
    virtual bool carriesFog() const { return false; }
    virtual void Paint(engine::DrawList& dl, const WorldItem& item, ItemFrame& frame) = 0;
};
