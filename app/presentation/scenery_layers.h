#pragma once
// SceneryLayers: the still scenery (the tower, the wall, the ground, the board's backing and
// their shadows) painted once into pictures and drawn from then on as one quad a layer, in the
// world painter's order. What moves (the actors, and any scenery that changed since the last
// frame) is drawn live between the layers.
//
// The order is kept where it shows: a live item may move past a scenery item in the order only
// when their boxes on screen do not touch, which leaves every pixel as it was. So the scenery is
// cut into layers only where a live item must sit between two scenery items; a cut is kept for
// ten seconds after it was last needed and preferred to a new one, so a battle finds the same
// layers frame after frame. A layer is
// named by everything it holds (each item's look and place, the camera and the fog), so a
// moved camera, a new screen size or a changed item simply makes new layers; a scenery item is
// only laid into a layer once it has held still for a frame, so a moving camera costs no
// repainting. Each layer is a page of its own, as large as what it covers on screen; the layers
// together hold at most two screens of texels, the least recently drawn going first.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/presentation/repeated_drawing.h"
#include "app/presentation/world_paint_stats.h"
#include "engine/draw/box.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/picture.h"
#include "engine/draw/picture_cache.h"
#include "engine/draw/software_rasterizer.h"

struct WorldItem;

class SceneryLayers {
public:
    // Paints one item into a list, counting into `stats`; `pictures` false paints it shape by
    // shape (what a layer holds must be triangles).
    using PaintItem =
        std::function<void(engine::DrawList&, const WorldItem&, bool pictures, WorldPaintStats&)>;
    explicit SceneryLayers(PaintItem paint);

    // Draws `items` into `out`, in their order as far as any pixel can tell. `screen` sizes the
    // pages; `frameKey` is everything else the scenery's look depends on (camera, fog, quality).
    // A live item that draws the very triangles it drew the frame before is drawn from a
    // picture of `pictures` (when not null) instead.
    void Paint(engine::DrawList& out, std::span<const WorldItem> items, glm::ivec2 screen,
               uint64_t frameKey, engine::PictureCache* pictures, WorldPaintStats& stats);

    struct Figures {
        int scenery = 0;   // items drawn from layers
        int live = 0;      // items drawn live
        int layers = 0;    // layers drawn
        int painted = 0;   // layers painted this frame
        int repeated = 0;  // live items drawn from a picture of what they drew before
    };
    const Figures& figures() const { return _figures; }
    // The layers' texels, at most `budget()`.
    size_t bytes() const { return _bytes; }
    size_t budget() const { return _budget; }
    size_t layerCount() const { return _layers.size(); }

private:
    // What is known of one scenery item (a renderer's face, shape or shadow).
    struct Known {
        uint64_t signature = 0;
        uint64_t seenFrame = 0;
        uint64_t steadySince = 0;
        bool hasBounds = false;
        engine::Box bounds;
    };
    struct Layer {
        std::unique_ptr<engine::PicturePage> page;
        engine::Picture picture;
        WorldPaintStats stats;
        uint64_t usedFrame = 0;
    };
    struct Still {
        uint32_t item;
        uint64_t signature;
        Known* known;
    };
    struct Live {
        uint32_t item;
        uint32_t gap;  // scenery items before it in the order
        engine::DrawMark begin, end;
        engine::Box bounds;
        uint32_t lo = 0, hi = 0;  // the gaps it may move to
    };

    void SortOut(std::span<const WorldItem> items, uint64_t frameKey);
    void PaintLive(std::span<const WorldItem> items, const engine::DrawList& out,
                   WorldPaintStats& stats);
    void FindBounds(std::span<const WorldItem> items);
    void ChooseCuts();
    uint32_t Choose(uint32_t lo, uint32_t hi);
    void DrawRun(engine::DrawList& out, std::span<const WorldItem> items, uint32_t first,
                 uint32_t end, WorldPaintStats& stats);
    void Forget();
    void DrawLive(engine::DrawList& out, const WorldItem& item, const Live& live,
                  engine::PictureCache* pictures);
    // A layer of the run painted, or null when it does not fit the budget.
    Layer* PaintLayer(uint64_t key, const engine::Box& bounds, std::span<const WorldItem> items,
                      uint32_t first, uint32_t end);
    bool MakeRoom(size_t bytes);

    PaintItem _paint;
    std::unordered_map<uint64_t, Layer> _layers;
    size_t _bytes = 0;
    size_t _budget = 0;
    std::unordered_map<uint64_t, Known> _known;
    RepeatedDrawing _repeated;
    std::vector<Still> _still;
    std::vector<Live> _live;
    // Where the scenery is cut into layers, in order: the cuts of the last frames, each kept a
    // while after a live item last needed it.
    struct Cut {
        uint32_t gap;
        uint64_t needed;
    };
    std::vector<Cut> _cuts;
    uint32_t _cutsFor = 0;  // the count of scenery items the cuts are for
    // Per live item, the cut it is drawn at.
    std::vector<uint32_t> _cutOf;
    engine::DrawList _liveList;
    engine::DrawList _probe;
    engine::DrawList _scratch;
    engine::SoftwareRasterizer _rasterizer{1};
    std::vector<engine::RasterBatch> _batches;
    glm::ivec2 _screen{0};
    uint64_t _frame = 0;
    Figures _figures;
};
