#include "app/presentation/repeated_drawing.h"

#include <cstring>

namespace {

using engine::DrawCommand;
using engine::DrawCommandKind;
using engine::DrawList;
using engine::DrawMark;

// Fewer triangles than this are filled as they are: a picture would not pay.
constexpr uint32_t kMinRepeatedTriangles = 24;
// Items not seen for this many frames are forgotten.
constexpr uint64_t kForgetAfter = 240;

// Triangles alone, with any text after them, and nothing clipped: what a picture can stand for.
bool Repeatable(const DrawList& from, const DrawMark& begin, const DrawMark& end) {
    if (end.indices - begin.indices < kMinRepeatedTriangles * 3) return false;
    if (end.quads != begin.quads) return false;
    const auto commands = from.CommandsAsAdded();
    bool text = false;
    for (uint32_t c = begin.commands > 0 ? begin.commands - 1 : 0; c < end.commands; ++c) {
        const DrawCommand& cmd = commands[c];
        const bool mine = cmd.kind == DrawCommandKind::Text
                              ? cmd.first >= begin.texts && cmd.first < end.texts
                              : cmd.kind == DrawCommandKind::Triangles &&
                                    cmd.first + cmd.count > begin.indices &&
                                    cmd.first < end.indices;
        if (!mine) continue;
        if (cmd.clipped || (text && cmd.kind == DrawCommandKind::Triangles)) return false;
        text = text || cmd.kind == DrawCommandKind::Text;
    }
    return true;
}

}  // namespace

void DrawingHasher::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, p + i, 8);
        Word(word);
    }
    if (i < size) {
        uint64_t word = 0;
        std::memcpy(&word, p + i, size - i);
        Word(word ^ (uint64_t{size - i} << 56));
    }
}

void RepeatedDrawing::BeginFrame() {
    ++_frame;
    if (_frame % kForgetAfter == 0) {
        std::erase_if(_drawn, [this](const auto& entry) {
            return entry.second.seenFrame + kForgetAfter < _frame;
        });
    }
}

bool RepeatedDrawing::Draw(DrawList& out, const DrawList& from, const DrawMark& begin,
                           const DrawMark& end, uint64_t identity, engine::PictureCache* pictures) {
    if (!pictures || !Repeatable(from, begin, end)) {
        out.Append(from, begin, end);
        return false;
    }
    // The shapes without the text, and the text without the shapes.
    DrawMark shapesEnd = end;
    shapesEnd.texts = begin.texts;
    DrawMark textsBegin = begin;
    textsBegin.vertices = end.vertices;
    textsBegin.indices = end.indices;
    textsBegin.quads = end.quads;

    DrawingHasher geometry;
    const auto vertices = from.vertices();
    const auto indices = from.indices();
    geometry.Bytes(vertices.data() + begin.vertices,
                   (end.vertices - begin.vertices) * sizeof(engine::DrawVertex));
    // Two indices a word, counted from the item's first vertex: the same item drawn at another
    // place in the list hashes the same.
    uint32_t i = begin.indices;
    for (; i + 1 < end.indices; i += 2) {
        geometry.Word(uint64_t{indices[i] - begin.vertices} |
                      (uint64_t{indices[i + 1] - begin.vertices} << 32));
    }
    if (i < end.indices) geometry.Word(uint64_t{indices[i] - begin.vertices});
    Drawn& drawn = _drawn[identity];
    if (drawn.geometry != geometry.value || drawn.seenFrame + 1 != _frame) {
        drawn.geometry = geometry.value;
        drawn.sameSince = _frame;
    }
    drawn.seenFrame = _frame;
    const engine::Picture* picture = nullptr;
    if (_frame - drawn.sameSince >= kSettleFrames) {
        // The top bits set apart from the actors' looks in the same cache.
        const uint64_t key = (geometry.value >> 2) | (uint64_t{3} << 62);
        picture = pictures->Find(key);
        if (!picture) {
            const engine::Box bounds = from.BoundsBetween(begin, shapesEnd);
            picture = pictures->Paint(key, bounds, [&](DrawList& into) {
                into.Append(from, begin, shapesEnd, into.transform().Apply(glm::vec2(0.0f)));
            });
        }
    }
    if (!picture) {
        out.Append(from, begin, end);
        return false;
    }
    out.DrawPicture(*picture, glm::vec2(0.0f));
    out.Append(from, textsBegin, end);
    return true;
}
