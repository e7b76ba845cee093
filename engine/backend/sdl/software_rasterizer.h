#pragma once
// SoftwareRasterizer: fills a DrawList's triangles into 32-bit ARGB pixels with per-vertex
// colours and straight-alpha blending. The offscreen renderer uses it instead of SDL's own
// software triangles, which make a temporary surface for every blended triangle. Pixel centres
// decide coverage and spans are half-open, so triangles that share an edge never blend a pixel
// twice.
#include <cstddef>
#include <cstdint>

#include "engine/draw/draw_list.h"

namespace engine {

class SoftwareRasterizer {
public:
    // ARGB8888 pixels, `pitch` in pixels. Rows go down.
    void SetTarget(uint32_t* pixels, int width, int height, int pitch);
    // In rows-down pixels, half-open; NoClip() for the whole target.
    void SetClip(int x0, int y0, int x1, int y1);
    void NoClip() { SetClip(0, 0, _width, _height); }
    // Indices into `vertices`, three per triangle; positions are y-up as the draw list has them.
    void DrawTriangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices);

private:
    struct P {
        float x, y;
        float c[4];
    };
    void Triangle(const P& a, const P& b, const P& c);

    uint32_t* _pixels = nullptr;
    int _width = 0;
    int _height = 0;
    int _pitch = 0;
    int _clipX0 = 0, _clipY0 = 0, _clipX1 = 0, _clipY1 = 0;
};

}  // namespace engine
