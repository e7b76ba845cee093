#include "app/presentation/scenery_layers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/presentation/world_painter.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace {

using engine::Box;
using engine::DrawList;
using engine::Renderer;

// How far a live item looks along the order for scenery it touches; beyond it, it stays put. It
// bounds the cost of a crowd, never the picture.
constexpr uint32_t kReach = 96;
// A scenery item joins a layer once it has held still this many frames: what moves now and then
// (a flag in the wind) stays live instead of painting its layers again each time.
constexpr uint64_t kSettleFrames = RepeatedDrawing::kSettleFrames;
// A cut no live item needed for this many frames goes, joining the layers on either side: until
// then the layers stay as they are while the crowd moves about.
constexpr uint64_t kKeepCutFrames = 600;
// Entries of items not seen for this many frames are dropped.
constexpr uint64_t kForgetItemsAfter = 240;

const Renderer* RendererOf(const WorldItem& item) {
    const auto* r = std::get_if<const Renderer*>(&item.source);
    return r ? *r : nullptr;
}

// The kinds whose look follows from their renderer alone: what stands still when it does.
bool IsScenery(const WorldItem& item) {
    const bool kind = item.kind == WorldItemKind::BoxFace || item.kind == WorldItemKind::Shape ||
                      item.kind == WorldItemKind::Shadow;
    return kind && RendererOf(item) != nullptr;
}

uint64_t Identity(const WorldItem& item) {
    DrawingHasher h;
    h.Add(RendererOf(item));
    h.Add(item.kind);
    h.Add(item.face);
    return h.value;
}

// Everything the item's painter reads: a change anywhere gives another signature.
uint64_t Signature(const WorldItem& item, uint64_t frameKey) {
    const Renderer& r = *RendererOf(item);
    DrawingHasher h;
    h.Add(frameKey);
    h.Add(&r);
    h.Add(item.kind);
    h.Add(item.face);
    h.Add(item.sortingOrder);
    h.Add(item.depth);
    h.Add(item.opacity);
    h.Add(item.center);
    h.Add(item.radii);
    h.Add(r.shape);
    h.Add(r.localCenter);
    h.Add(r.localSize);
    h.Add(r.finalColor());
    h.Add(r.transform().localToWorldMatrix());
    const engine::MaterialPtr& material = r.sharedMaterial();
    h.Add(material.get());
    if (material) h.Bytes(material->shader.data(), material->shader.size());
    const std::string& name = r.gameObject().name();
    h.Bytes(name.data(), name.size());
    return h.value;
}

bool Touch(const Box& a, const Box& b) {
    if (a.IsEmpty() || b.IsEmpty()) return false;
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y &&
           b.min().y < a.max().y;
}

Box Union(const Box& a, const Box& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return Box::MinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

}  // namespace

SceneryLayers::SceneryLayers(PaintItem paint) : _paint(std::move(paint)) {
    _still.reserve(512);
    _live.reserve(2048);
    _known.reserve(512);
}

void SceneryLayers::Forget() {
    _layers.clear();
    _bytes = 0;
    _cuts.clear();
}

void SceneryLayers::Paint(DrawList& out, std::span<const WorldItem> items, glm::ivec2 screen,
                          uint64_t frameKey, engine::PictureCache* pictures,
                          WorldPaintStats& stats) {
    ++_frame;
    _figures = {};
    if (screen != _screen) {
        _screen = screen;
        _budget = 2 * sizeof(uint32_t) * static_cast<size_t>(std::max(0, screen.x)) *
                  static_cast<size_t>(std::max(0, screen.y));
        Forget();
    }
    if (_frame % kForgetItemsAfter == 0) {
        std::erase_if(_known, [this](const auto& entry) {
            return entry.second.seenFrame + kForgetItemsAfter < _frame;
        });
    }
    _repeated.BeginFrame();
    SortOut(items, frameKey);
    PaintLive(items, out, stats);
    FindBounds(items);
    ChooseCuts();

    // The scenery up to `to`, as the layers between the kept cuts.
    uint32_t next = 0;
    size_t kept = 0;
    auto drawTo = [&](uint32_t to) {
        while (next < to) {
            while (kept < _cuts.size() && _cuts[kept].gap <= next) ++kept;
            const uint32_t stop =
                kept < _cuts.size() && _cuts[kept].gap < to ? _cuts[kept].gap : to;
            DrawRun(out, items, next, stop, stats);
            next = stop;
        }
    };
    for (size_t i = 0; i < _live.size(); ++i) {
        drawTo(_cutOf[i]);
        DrawLive(out, items[_live[i].item], _live[i], pictures);
    }
    drawTo(static_cast<uint32_t>(_still.size()));
    std::erase_if(_cuts, [this](const Cut& cut) { return cut.needed + kKeepCutFrames < _frame; });
    _figures.scenery = static_cast<int>(_still.size());
    _figures.live = static_cast<int>(_live.size());
}

void SceneryLayers::DrawLive(DrawList& out, const WorldItem& item, const Live& live,
                             engine::PictureCache* pictures) {
    DrawingHasher who;
    who.Add(item.kind);
    who.Add(item.source.index());
    who.Add(item.object());
    if (_repeated.Draw(out, _liveList, live.begin, live.end, who.value, pictures))
        ++_figures.repeated;
}

void SceneryLayers::SortOut(std::span<const WorldItem> items, uint64_t frameKey) {
    _still.clear();
    _live.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const WorldItem& item = items[i];
        if (IsScenery(item)) {
            const uint64_t signature = Signature(item, frameKey);
            Known& known = _known[Identity(item)];
            if (known.signature != signature || known.seenFrame + 1 != _frame) {
                known.signature = signature;
                known.steadySince = _frame;
                known.hasBounds = false;
            }
            const bool steady = _frame - known.steadySince >= kSettleFrames;
            known.seenFrame = _frame;
            if (steady) {
                _still.push_back({i, signature, &known});
                continue;
            }
        }
        Live live;
        live.item = i;
        live.gap = static_cast<uint32_t>(_still.size());
        _live.push_back(live);
    }
}

void SceneryLayers::PaintLive(std::span<const WorldItem> items, const DrawList& out,
                              WorldPaintStats& stats) {
    _liveList.Clear();
    _liveList.SetTextMeasurer(&out.textMeasurer());
    for (Live& live : _live) {
        live.begin = _liveList.Mark();
        _paint(_liveList, items[live.item], true, stats);
        live.end = _liveList.Mark();
        live.bounds = _liveList.BoundsBetween(live.begin, live.end);
    }
}

void SceneryLayers::FindBounds(std::span<const WorldItem> items) {
    for (Still& still : _still) {
        Known& known = *still.known;
        if (known.hasBounds) continue;
        _probe.Clear();
        WorldPaintStats unused;
        _paint(_probe, items[still.item], false, unused);
        // A pixel's centre inside the outline is what it covers: one pixel round is ample.
        const Box drawn = _probe.BoundsBetween({}, _probe.Mark());
        known.bounds = drawn.IsEmpty() ? drawn : drawn.Inset(-1.0f);
        known.hasBounds = true;
    }
}

void SceneryLayers::ChooseCuts() {
    const auto n = static_cast<uint32_t>(_still.size());
    for (Live& live : _live) {
        if (live.bounds.IsEmpty()) {
            live.lo = 0;
            live.hi = n;
            continue;
        }
        uint32_t lo = live.gap;
        while (lo > 0 && live.gap - lo < kReach &&
               !Touch(_still[lo - 1].known->bounds, live.bounds))
            --lo;
        uint32_t hi = live.gap;
        while (hi < n && hi - live.gap < kReach && !Touch(_still[hi].known->bounds, live.bounds))
            ++hi;
        live.lo = lo;
        live.hi = hi;
    }
    // Runs of live items that can share one cut, in order, each cut past the one before.
    if (n != _cutsFor) {
        _cuts.clear();
        _cutsFor = n;
    }
    _cutOf.resize(_live.size());
    size_t groupStart = 0;
    uint32_t lo = 0, hi = n, floor = 0;
    auto close = [&](size_t end) {
        const uint32_t cut = Choose(std::max(lo, floor), hi);
        for (size_t k = groupStart; k < end; ++k) _cutOf[k] = cut;
        floor = cut;
    };
    for (size_t i = 0; i < _live.size(); ++i) {
        const uint32_t nlo = std::max(lo, _live[i].lo), nhi = std::min(hi, _live[i].hi);
        if (std::max(nlo, floor) <= nhi) {
            lo = nlo;
            hi = nhi;
            continue;
        }
        close(i);
        groupStart = i;
        lo = _live[i].lo;
        hi = _live[i].hi;
    }
    if (!_live.empty()) close(_live.size());
}

uint32_t SceneryLayers::Choose(uint32_t lo, uint32_t hi) {
    // No cut at all when the group can go before or after all the scenery; else a cut kept from
    // the frames before, so the layers between them stay as they are; else a new one.
    const auto n = static_cast<uint32_t>(_still.size());
    if (hi == n) return n;
    if (lo == 0) return 0;
    auto it = std::lower_bound(_cuts.begin(), _cuts.end(), lo,
                               [](const Cut& cut, uint32_t gap) { return cut.gap < gap; });
    if (it == _cuts.end() || it->gap > hi) it = _cuts.insert(it, Cut{hi, _frame});
    it->needed = _frame;
    return it->gap;
}

void SceneryLayers::DrawRun(DrawList& out, std::span<const WorldItem> items, uint32_t first,
                            uint32_t end, WorldPaintStats& stats) {
    DrawingHasher h;
    Box bounds;
    for (uint32_t i = first; i < end; ++i) {
        h.Add(_still[i].signature);
        bounds = Union(bounds, _still[i].known->bounds);
    }
    const uint64_t key = h.value;
    ++_figures.layers;
    Layer* layer = nullptr;
    if (const auto it = _layers.find(key); it != _layers.end()) {
        layer = &it->second;
    } else {
        bounds = bounds.Intersect(Box(glm::vec2(0.0f), glm::vec2(_screen)));
        if (!bounds.IsEmpty()) layer = PaintLayer(key, bounds, items, first, end);
    }
    if (!layer) {
        // Off screen, or past the budget: drawn as it always was.
        for (uint32_t i = first; i < end; ++i) _paint(out, items[_still[i].item], false, stats);
        return;
    }
    layer->usedFrame = _frame;
    stats += layer->stats;
    out.DrawPicture(layer->picture, glm::vec2(0.0f));
}

bool SceneryLayers::MakeRoom(size_t bytes) {
    while (_bytes + bytes > _budget) {
        // The least recently drawn goes; none drawn this frame, whose quads are in the list.
        auto oldest = _layers.end();
        for (auto it = _layers.begin(); it != _layers.end(); ++it) {
            if (it->second.usedFrame == _frame) continue;
            if (oldest == _layers.end() || it->second.usedFrame < oldest->second.usedFrame)
                oldest = it;
        }
        if (oldest == _layers.end()) return false;
        _bytes -= oldest->second.page->bytes();
        _layers.erase(oldest);
    }
    return true;
}

SceneryLayers::Layer* SceneryLayers::PaintLayer(uint64_t key, const Box& bounds,
                                                std::span<const WorldItem> items, uint32_t first,
                                                uint32_t end) {
    // A renderer gone wrong (an infinite or undefined place) draws as it always did.
    if (!std::isfinite(bounds.min().x) || !std::isfinite(bounds.min().y) ||
        !std::isfinite(bounds.max().x) || !std::isfinite(bounds.max().y))
        return nullptr;
    const float left = std::floor(bounds.min().x), bottom = std::floor(bounds.min().y);
    const int w = static_cast<int>(std::ceil(bounds.max().x) - left);
    const int h = static_cast<int>(std::ceil(bounds.max().y) - bottom);
    if (w <= 0 || h <= 0) return nullptr;
    const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(w) * static_cast<size_t>(h);
    if (!MakeRoom(bytes)) return nullptr;

    Layer layer;
    layer.page = std::make_unique<engine::PicturePage>(w, h);
    // Whole pixels apart from the screen, so every triangle covers the same pixel centres.
    const glm::vec2 origin(-left, -bottom);
    _scratch.Clear();
    {
        DrawList::TransformScope at(_scratch, engine::Affine2::Translate(origin));
        for (uint32_t i = first; i < end; ++i)
            _paint(_scratch, items[_still[i].item], false, layer.stats);
    }
    // Onto transparent texels the blend is premultiplied "over": the page holds the run as if
    // drawn onto the screen and cut out.
    engine::PicturePage& page = *layer.page;
    _rasterizer.SetTarget(page.pixels(), w, h, w);
    _batches.clear();
    for (const engine::DrawCommand& cmd : _scratch.Commands()) {
        if (cmd.kind != engine::DrawCommandKind::Triangles) continue;
        engine::RasterBatch batch{0, 0, w, h};
        batch.first = cmd.first;
        batch.count = cmd.count;
        _batches.push_back(batch);
    }
    _rasterizer.DrawBatches(_scratch.vertices(), _scratch.indices(), _batches);
    page.Touch(0, 0, w, h);
    layer.picture.page = &page;
    layer.picture.w = w;
    layer.picture.h = h;
    layer.picture.origin = origin;
    ++_figures.painted;
    _bytes += bytes;
    return &(_layers[key] = std::move(layer));
}
