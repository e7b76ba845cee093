#pragma once
// RepeatedDrawing: an item that draws the very same triangles frame after frame (a board slot,
// an idle turret, a button of the HUD) is drawn from a picture of them once it has held still for
// a while, instead of filling its triangles again each frame. The caller paints the item into a
// list of its own and hands over the marks around it; the picture lands on the same pixels, so it
// looks as the triangles did but for the rounding of the picture's texels.
#include <cstdint>
#include <unordered_map>

#include "engine/draw/draw_list.h"
#include "engine/draw/picture_cache.h"

class RepeatedDrawing {
public:
    // Frames an item must draw the same before it is drawn from a picture: what changes now and
    // then (a pulsing glow, a turning barrel) is not painted into the pictures over and over.
    static constexpr uint64_t kSettleFrames = 30;

    // Once a frame, before any Draw.
    void BeginFrame();
    // Appends what `from` drew between the marks to `out`: from a picture of `pictures` when the
    // item named `identity` drew the same for kSettleFrames frames (text stays text, after the
    // picture), otherwise as drawn. True when it came from a picture.
    bool Draw(engine::DrawList& out, const engine::DrawList& from, const engine::DrawMark& begin,
              const engine::DrawMark& end, uint64_t identity, engine::PictureCache* pictures);

    size_t trackedCount() const { return _drawn.size(); }

private:
    struct Drawn {
        uint64_t geometry = 0;
        uint64_t seenFrame = 0;
        uint64_t sameSince = 0;
    };
    std::unordered_map<uint64_t, Drawn> _drawn;
    uint64_t _frame = 0;
};

// A 64-bit hash of bytes and values, for the names of pictures and layers.
struct DrawingHasher {
    uint64_t value = 0x9E3779B97F4A7C15ull;
    void Word(uint64_t word) {
        value = (value ^ word) * 0xFF51AFD7ED558CCDull;
        value ^= value >> 29;
    }
    void Bytes(const void* data, size_t size);
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof(v));
    }
    // A pointer by its value: which object, not what it holds.
    template <class T>
    void Add(T* p) {
        Word(reinterpret_cast<std::uintptr_t>(p));
    }
};
