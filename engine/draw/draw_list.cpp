// The draw list's state: its stacks, its commands and the vertices they own.
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/assert.h"

namespace engine {

// Turns drawing calls into flat buffers of vertices, indices, quads, text runs and characters,
// plus commands that name ranges in them. Transform, clip and colour stacks hold state already
// combined with what lies below, so drawing code reads just the top entry. A shape opens or
// continues a command through BeginTriangles, then adds vertices and triangles, which count
// towards the last command. Marks record buffer sizes, and Append and BoundsBetween use two of
// them to copy or measure what was drawn in between. Commands hands the result over in layer
// order, sorting a copy when the layers went backwards.
const ApproxTextMeasurer DrawList::kApproxMeasurer;

// The identity transform and neutral colour at the bottom let back() be read without an emptiness
// check. The clip stack starts empty, which means no clip.
DrawList::DrawList() : _measurer(&kApproxMeasurer) {
    _transforms.emplace_back();
    _colors.emplace_back();
}

void DrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _texts.clear();
    _quads.clear();
    _chars.clear();
    _commands.clear();
    _sortedCommands.clear();
    _sortedValid = false;
    _inLayerOrder = true;
    // Shrinking to one entry drops pushes left unbalanced and keeps the capacity. The bottom entry
    // is then reset as in the constructor. The measurer is left as it was set.
    _transforms.resize(1);
    _transforms[0] = Affine2{};
    _clips.clear();
    _colors.resize(1);
    _colors[0] = ColorState{};
    _layer = draw_layer::World;
    _sequence = 0;
}

void DrawList::SetTextMeasurer(const TextMeasurer* measurer) {
    _measurer = measurer ? measurer : &kApproxMeasurer;
}

// The new transform acts on a point first, then the outer one: inside a translation by (10, 0), a
// pushed scale of 2 takes (3, 0) to (16, 0).
void DrawList::PushTransform(const Affine2& t) { _transforms.push_back(_transforms.back() * t); }

void DrawList::PopTransform() {
    GAME_ASSERT(_transforms.size() > 1, "PopTransform without a PushTransform");
    _transforms.pop_back();
}

// The clip is fixed in screen space here, so later transforms do not move it. A rotated box clips
// to its bounding box, which is larger than the box itself.
void DrawList::PushClip(const Box& box) {
    const Affine2& t = _transforms.back();
    const glm::vec2 corners[4] = {t.Apply(box.min()), t.Apply(box.max()),
                                  t.Apply({box.min().x, box.max().y}),
                                  t.Apply({box.max().x, box.min().y})};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    Box clip = Box::MinMax(lo, hi);
    // Clips that do not overlap give a zero-sized box, not a negative one: 0 to 10 against 20 to
    // 30 becomes 20 to 20.
    if (!_clips.empty()) clip = clip.Intersect(_clips.back());
    _clips.push_back(clip);
}

void DrawList::PopClip() {
    GAME_ASSERT(!_clips.empty(), "PopClip without a PushClip");
    _clips.pop_back();
}

void DrawList::PushTint(Color multiply) {
    // Tints and flashes share one stack, and each entry copies the whole state, so one PopColor
    // undoes either kind.
    ColorState s = _colors.back();
    s.multiply = s.multiply * multiply;
    _colors.push_back(s);
}

void DrawList::PushFlash(Color towards, float amount) {
    ColorState s = _colors.back();
    amount = std::clamp(amount, 0.0f, 1.0f);
    s.flash = towards;
    // What remains of the unflashed colour is multiplied, so nested flashes never pass 1: 0.5
    // inside 0.5 gives 0.75. The newest flash colour applies to the whole combined amount.
    s.flashAmount = 1.0f - (1.0f - s.flashAmount) * (1.0f - amount);
    _colors.push_back(s);
}

void DrawList::PopColor() {
    GAME_ASSERT(_colors.size() > 1, "PopColor without a PushTint, PushAlpha or PushFlash");
    _colors.pop_back();
}

Rgba8 DrawList::Shade(const Color& c) const {
    const ColorState& s = _colors.back();
    Color out = c * s.multiply;
    if (s.flashAmount > 0.0f) {
        // The tint comes first, and the target takes the tinted alpha, so a flash on a fading
        // shape does not make it opaque again.
        const Color target = s.flash.WithAlpha(out.a);
        out = Color::Lerp(out, target, s.flashAmount);
    }
    return out.ToRgba8();
}

void DrawList::BeginTriangles() {
    const bool clipped = !_clips.empty();
    OpenCommand(DrawCommandKind::Triangles, _layer, clipped, clipped ? _clips.back() : Box{},
                static_cast<uint32_t>(_indices.size()));
}

DrawCommand& DrawList::OpenCommand(DrawCommandKind kind, int layer, bool clipped, const Box& clip,
                                   uint32_t first) {
    // Reset even when the last command continues, because its count is about to grow and the
    // sorted copy would keep the old one.
    _sortedValid = false;
    if (!_commands.empty()) {
        DrawCommand& last = _commands.back();
        // A continued command stays one contiguous range, since nothing of its kind was added
        // elsewhere in between. A text command names a single run, so it cannot grow.
        if (kind != DrawCommandKind::Text && last.kind == kind && last.layer == layer &&
            last.clipped == clipped && (!clipped || last.clip == clip)) {
            return last;
        }
        // Comparing neighbours is enough: if no command has a lower layer than the one before it,
        // the whole list is in order.
        if (layer < last.layer) _inLayerOrder = false;
    }
    DrawCommand cmd;
    cmd.kind = kind;
    cmd.layer = layer;
    cmd.sequence = _sequence++;
    cmd.clipped = clipped;
    cmd.clip = clip;
    cmd.first = first;
    return _commands.emplace_back(cmd);
}

DrawMark DrawList::Mark() const {
    return {static_cast<uint32_t>(_commands.size()), static_cast<uint32_t>(_vertices.size()),
            static_cast<uint32_t>(_indices.size()), static_cast<uint32_t>(_quads.size()),
            static_cast<uint32_t>(_texts.size())};
}

namespace {

// The part of a command's range [first, first + count) that lies in [lo, hi).
std::pair<uint32_t, uint32_t> Overlap(const DrawCommand& cmd, uint32_t lo, uint32_t hi) {
    // Commands [6, 18) against marks [12, 30) give [12, 18). With no overlap the first number is
    // not below the second, which callers test for.
    return {std::max(cmd.first, lo), std::min(cmd.first + cmd.count, hi)};
}

}  // namespace

// Colours and positions were settled when `from` was drawn, so this list's own transform, tint,
// clip and layer play no part. The marks must come from `from`, with no Clear since.
void DrawList::Append(const DrawList& from, const DrawMark& begin, const DrawMark& end,
                      glm::vec2 offset) {
    const uint32_t vertexBase = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), from._vertices.begin() + begin.vertices,
                     from._vertices.begin() + end.vertices);
    if (offset != glm::vec2(0.0f)) {
        for (size_t i = vertexBase; i < _vertices.size(); ++i) _vertices[i].position += offset;
    }
    // The command open at `begin` may hold the first of what was drawn since.
    for (uint32_t c = begin.commands > 0 ? begin.commands - 1 : 0; c < end.commands; ++c) {
        const DrawCommand& cmd = from._commands[c];
        switch (cmd.kind) {
            case DrawCommandKind::Triangles: {
                const auto [lo, hi] = Overlap(cmd, begin.indices, end.indices);
                if (lo >= hi) break;
                DrawCommand& to = OpenCommand(cmd.kind, cmd.layer, cmd.clipped, cmd.clip,
                                              static_cast<uint32_t>(_indices.size()));
                // Indices are rebased to where the vertices landed: 25, with 20 vertices at
                // `begin` and 100 already here, becomes 105. The copied triangles must use
                // vertices added after `begin`.
                for (uint32_t i = lo; i < hi; ++i)
                    _indices.push_back(from._indices[i] - begin.vertices + vertexBase);
                to.count += hi - lo;
                break;
            }
            case DrawCommandKind::Pictures: {
                const auto [lo, hi] = Overlap(cmd, begin.quads, end.quads);
                if (lo >= hi) break;
                DrawCommand& to = OpenCommand(cmd.kind, cmd.layer, cmd.clipped, cmd.clip,
                                              static_cast<uint32_t>(_quads.size()));
                for (uint32_t i = lo; i < hi; ++i) {
                    DrawQuad q = from._quads[i];
                    q.bottomLeft += offset;
                    q.bottomRight += offset;
                    q.topLeft += offset;
                    _quads.push_back(q);
                }
                to.count += hi - lo;
                break;
            }
            case DrawCommandKind::Text: {
                if (cmd.first < begin.texts || cmd.first >= end.texts) break;
                TextRun run = from._texts[cmd.first];
                run.offset = static_cast<uint32_t>(_chars.size());
                run.position += offset;
                // The characters are looked up through the source's run, because the offset in the
                // copy already points into this list.
                _chars.append(from.TextOf(from._texts[cmd.first]));
                DrawCommand& to = OpenCommand(cmd.kind, cmd.layer, cmd.clipped, cmd.clip,
                                              static_cast<uint32_t>(_texts.size()));
                _texts.push_back(run);
                to.count = 1;
                break;
            }
        }
    }
}

Box DrawList::BoundsBetween(const DrawMark& begin, const DrawMark& end) const {
    // The inverted start values make the first point set both corners. If nothing was drawn they
    // stay inverted, and the final test returns an empty box. Clips are not taken into account.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (uint32_t i = begin.vertices; i < end.vertices; ++i) {
        lo = glm::min(lo, _vertices[i].position);
        hi = glm::max(hi, _vertices[i].position);
    }
    for (uint32_t i = begin.quads; i < end.quads; ++i) {
        const DrawQuad& q = _quads[i];
        // A quad stores three corners; the fourth completes the parallelogram, so turned pictures
        // are measured too: (0,0), (4,0) and (0,2) give (4,2).
        const glm::vec2 topRight = q.bottomRight + q.topLeft - q.bottomLeft;
        for (const glm::vec2 p : {q.bottomLeft, q.bottomRight, q.topLeft, topRight}) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    for (uint32_t i = begin.texts; i < end.texts; ++i) {
        // The line box, widened by the outline and the shadow's offset.
        const TextRun& run = _texts[i];
        // At size 32 with outline 2 and no shadow offset the pad is 10, so the box reaches 10
        // above the line's top and 58 below it, as y points up.
        const float pad = run.outline + glm::length(run.shadowOffset) + run.size * 0.25f;
        lo = glm::min(lo, run.position + glm::vec2(-pad, -run.size * 1.5f - pad));
        hi = glm::max(hi, run.position + glm::vec2(run.width + pad, pad));
    }
    return lo.x <= hi.x ? Box::MinMax(lo, hi) : Box{};
}

uint32_t DrawList::AddVertex(glm::vec2 p, Rgba8 c) {
    _vertices.push_back({p, c});
    return static_cast<uint32_t>(_vertices.size() - 1);
}

// Needs BeginTriangles first, with no other command opened since: the three indices are counted on
// whichever command is last.
void DrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
    _commands.back().count += 3;
}

// The span points into this list's own storage, so it must be read before more is drawn or the
// list is cleared.
std::span<const DrawCommand> DrawList::Commands() const {
    if (_inLayerOrder) return _commands;
    if (!_sortedValid) {
        _sortedCommands.assign(_commands.begin(), _commands.end());
        _sortedValid = true;
        std::sort(_sortedCommands.begin(), _sortedCommands.end(),
                  [](const DrawCommand& a, const DrawCommand& b) {
                      // Sequence numbers differ between commands, so equal layers keep the order
                      // they were added in even though std::sort is not stable.
                      return a.layer != b.layer ? a.layer < b.layer : a.sequence < b.sequence;
                  });
    }
    return _sortedCommands;
}

}  // namespace engine
