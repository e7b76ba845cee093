#pragma once
// PictureCache: each distinct look of a repeated actor (a character's kind, pose and size, a
// shadow's size) is painted once, by the same painter that would draw it, into a page of pixels;
// from then on it is drawn as one textured quad. The caller names a look by a 64-bit key made of
// everything the look depends on.
//
// Two pages take turns, which keeps the looks in use without counting uses: new looks go to the
// current page; when it is full the other page is wiped (with every look on it) and becomes the
// current one, and a look still found on the older page is copied over (texels, not painted
// again) the first time it is asked for. So the looks a battle keeps showing stay, and those of
// the dead and the flashed drop out within two turns. The pictures a frame has drawn stay valid
// for the frame: a second turn in one frame opens a third page instead, and the next BeginFrame
// wipes all and starts again. The owner clears the cache when the screen size or a quality
// setting changes what the looks are.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/draw/box.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/picture.h"
#include "engine/draw/software_rasterizer.h"

namespace engine {

class PictureCache {
public:
    // Pages of `width` x `height` texels.
    explicit PictureCache(int width = 1024, int height = 1024);

    // A new page size forgets every picture; the same size keeps them.
    void SetPageSize(int width, int height);
    glm::ivec2 pageSize() const { return _pageSize; }
    // Forgets every picture (the pages' memory is kept).
    void Clear();
    // Once a frame, before any Find.
    void BeginFrame();

    // The picture of `key`, or null when it has not been painted (or no longer is).
    const Picture* Find(uint64_t key);
    // Paints `key`'s look: `paint(list)` draws it around (0,0) in screen pixels (y up) inside
    // `bounds`; text is not kept. Null when the look is larger than a page.
    template <class Painter>
    const Picture* Paint(uint64_t key, const Box& bounds, Painter&& paint) {
        _scratch.Clear();
        if (!Place(bounds)) return nullptr;
        {
            DrawList::TransformScope at(_scratch, Affine2::Translate(_placedOrigin));
            paint(_scratch);
        }
        return Store(key);
    }

    size_t pictureCount() const { return _pictures.size(); }
    // Looks copied from the older page to the current one since the cache was made.
    uint64_t copied() const { return _copied; }
    size_t pageCount() const { return _pages.size(); }
    size_t bytes() const;
    // Looks painted since the cache was made (misses).
    uint64_t painted() const { return _painted; }

private:
    bool Place(const Box& bounds);
    const Picture* Store(uint64_t key);
    // A free cell on the current page, turning the pages when it is full.
    bool Allocate(int w, int h, Picture& cell);
    void Turn();

    glm::ivec2 _pageSize;
    std::vector<std::unique_ptr<PicturePage>> _pages;
    size_t _current = 0;
    bool _turnedThisFrame = false;
    bool _overflowed = false;
    std::unordered_map<uint64_t, Picture> _pictures;
    DrawList _scratch;
    SoftwareRasterizer _rasterizer{1};
    std::vector<RasterBatch> _batches;
    Picture _placed;
    glm::vec2 _placedOrigin{0.0f};
    uint64_t _painted = 0;
    uint64_t _copied = 0;
};

}  // namespace engine
