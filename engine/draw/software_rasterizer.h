#pragma once
// SoftwareRasterizer: fills a DrawList's triangles into 32-bit ARGB pixels with per-vertex
// colours and straight-alpha blending, and picture quads with premultiplied texels. The offscreen
// renderer and the window's software path use it instead of SDL's own software triangles, which
// make a temporary surface for every blended triangle. Pixel centres decide coverage and spans are
// half-open, so triangles that share an edge never blend a pixel twice.
//
// Flat-coloured triangles (most of a frame) are filled as spans with no interpolation; soft
// edges, whose colour is flat and whose alpha fades, interpolate alpha alone. With more than
// one band the picture is cut into horizontal bands drawn on as many threads; every pixel is
// still touched by the same triangles in the same order with the same arithmetic, so the
// picture is the same byte for byte whatever the band count.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/draw/draw_list.h"

namespace engine {

class BandWorkers;

// Triangles indices[first, first + count) (or, for `pictures`, quads[first, first + count))
// under a clip in rows-down pixels, half-open.
struct RasterBatch {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    bool pictures = false;
};

class SoftwareRasterizer {
public:
    // `bands`: how many threads share a batch (the caller's own included); 1 draws on the
    // caller's thread alone.
    explicit SoftwareRasterizer(int bands = 1);
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

    int bands() const;
    // ARGB8888 pixels, `pitch` in pixels. Rows go down.
    void SetTarget(uint32_t* pixels, int width, int height, int pitch);
    // In rows-down pixels, half-open; NoClip() for the whole target.
    void SetClip(int x0, int y0, int x1, int y1);
    void NoClip() { SetClip(0, 0, _width, _height); }
    // Indices into `vertices`, three per triangle; positions are y-up as the draw list has them.
    void DrawTriangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices);
    // Every batch in order, each under its own clip (cut to the target); one hand-over to the
    // band threads for all of them.
    // Picture quads are sampled from their premultiplied pages: texel for texel when a quad is
    // unturned, unscaled and on whole pixels, filtered between the four nearest texels
    // otherwise. A tint of 255 keeps a texel as it is, and alpha 0 leaves the pixel alone.
    void DrawBatches(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                     std::span<const RasterBatch> batches, std::span<const DrawQuad> quads = {});

private:
    struct Clip {
        int x0, y0, x1, y1;
    };
    void DrawBand(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                  std::span<const RasterBatch> batches, std::span<const DrawQuad> quads,
                  int rowFrom, int rowTo) const;
    void Quad(const DrawQuad& quad, const Clip& clip) const;
    void Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                  const Clip& clip) const;

    std::unique_ptr<BandWorkers> _workers;
    uint32_t* _pixels = nullptr;
    int _width = 0;
    int _height = 0;
    int _pitch = 0;
    int _clipX0 = 0, _clipY0 = 0, _clipX1 = 0, _clipY1 = 0;
};

}  // namespace engine
