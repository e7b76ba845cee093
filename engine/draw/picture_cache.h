#pragma once
// PictureCache: each distinct look of a repeated actor (a zombie's tier, pose and size, a shadow's
// size) is painted once, by the same painter that would draw it, into a page of pixels; from
// then on it is drawn as one textured quad. The caller names a look by a 64-bit key made of
// everything the look depends on.
//
// When the pages fill up mid-frame another page is opened, so the pictures of this frame stay
// valid; the next BeginFrame wipes everything and the looks in use are painted again. The owner
// clears the cache when the screen size or a quality setting changes what the looks are.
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
    // Pages of `pageSize` x `pageSize` texels.
    explicit PictureCache(int pageSize = 1024);

    // A new page size forgets every picture; the same size keeps them.
    void SetPageSize(int pageSize);
    int pageSize() const { return _pageSize; }
    // Forgets every picture (the pages' memory is kept).
    void Clear();
    // Once a frame, before any Find: wipes the pages if the last frame needed more than one.
    void BeginFrame();

    // The picture of `key`, or null when it has not been painted.
    const Picture* Find(uint64_t key) const;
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
    size_t pageCount() const { return _pages.size(); }
    size_t bytes() const;
    // Looks painted since the cache was made (misses).
    uint64_t painted() const { return _painted; }

private:
    bool Place(const Box& bounds);
    const Picture* Store(uint64_t key);

    int _pageSize;
    std::vector<std::unique_ptr<PicturePage>> _pages;
    std::unordered_map<uint64_t, Picture> _pictures;
    DrawList _scratch;
    SoftwareRasterizer _rasterizer{1};
    std::vector<RasterBatch> _batches;
    Picture _placed;
    glm::vec2 _placedOrigin{0.0f};
    uint64_t _painted = 0;
};

}  // namespace engine
