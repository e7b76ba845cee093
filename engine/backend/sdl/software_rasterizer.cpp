/*
 * Fills triangles on the CPU into a borrowed buffer of 32-bit ARGB pixels. The target is set
 * first, then a clip rectangle if wanted; both persist for later draws. DrawTriangles flips y-up
 * vertices into top-down rows and passes each usable triangle to Triangle, which sorts the corners
 * by height and fills row by row. A pixel belongs to a triangle by its centre, so neighbours
 * sharing an edge neither blend twice nor leave a gap.
 */
#include "engine/backend/sdl/software_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// x / 255 rounded to nearest without a division, for x up to 255 * 255: 32640 gives (32768 + 128)
// >> 8 = 128.
inline uint32_t Div255(uint32_t x) { return (x + 128u + ((x + 128u) >> 8)) >> 8; }

// The source has straight alpha; the destination is scaled by 255 - a alone, so it is treated as
// premultiplied. The two weights add up to 255, so no channel spills into its neighbour. White at
// a = 128 over opaque black gives 128 per colour and 128 + 127 = 255 in alpha.
inline uint32_t Blend(uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const uint32_t ia = 255u - a;
    const uint32_t dr = (dst >> 16) & 255u, dg = (dst >> 8) & 255u, db = dst & 255u, da = dst >> 24;
    const uint32_t nr = Div255(r * a + dr * ia);
    const uint32_t ng = Div255(g * a + dg * ia);
    const uint32_t nb = Div255(b * a + db * ia);
    const uint32_t na = a + Div255(da * ia);
    return (na << 24) | (nr << 16) | (ng << 8) | nb;
}

// x of the edge p->q (p above q) at row centre y. Both triangles of a shared edge see the same
// endpoints in the same order, so they agree on every x to the last bit.
inline float EdgeX(const float px, const float py, const float qx, const float qy, float y) {
    const float dy = qy - py;
    if (dy == 0.0f) return px;
    return px + (y - py) * (qx - px) / dy;
}

// Clamped before the cast: stepped colours can drift past 0 or 255, and converting an out-of-range
// float is undefined.
inline uint8_t Channel(float v) {
    return static_cast<uint8_t>(v <= 0.0f ? 0.0f : (v >= 255.0f ? 255.0f : v + 0.5f));
}

}  // namespace

// `pitch` counts pixels, not bytes, since it is added to a uint32_t pointer.
void SoftwareRasterizer::SetTarget(uint32_t* pixels, int width, int height, int pitch) {
    _pixels = pixels;
    _width = width;
    _height = height;
    _pitch = pitch;
    NoClip();
}

void SoftwareRasterizer::SetClip(int x0, int y0, int x1, int y1) {
    _clipX0 = std::clamp(x0, 0, _width);
    _clipY0 = std::clamp(y0, 0, _height);
    // Clamping from the new start makes a reversed range empty: at width 100, 120 to 50 becomes
    // 100 to 100.
    _clipX1 = std::clamp(x1, _clipX0, _width);
    _clipY1 = std::clamp(y1, _clipY0, _height);
}

void SoftwareRasterizer::DrawTriangles(std::span<const DrawVertex> vertices,
                                       std::span<const uint32_t> indices) {
    if (!_pixels || _clipX0 >= _clipX1 || _clipY0 >= _clipY1) return;
    const float h = static_cast<float>(_height);
    auto point = [&](uint32_t i) {
        const DrawVertex& v = vertices[i];
        return P{v.position.x,
                 h - v.position.y,
                 {static_cast<float>(v.color.r), static_cast<float>(v.color.g),
                  static_cast<float>(v.color.b), static_cast<float>(v.color.a)}};
    };
    // One or two leftover indices are ignored; an index past the vertices drops only its own
    // triangle.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia >= vertices.size() || ib >= vertices.size() || ic >= vertices.size()) continue;
        // Wholly transparent triangles (the outer side of soft edges is half of them) cost
        // nothing.
        if ((vertices[ia].color.a | vertices[ib].color.a | vertices[ic].color.a) == 0) continue;
        Triangle(point(ia), point(ib), point(ic));
    }
}

void SoftwareRasterizer::Triangle(const P& a, const P& b, const P& c) {
    const P* v0 = &a;
    const P* v1 = &b;
    const P* v2 = &c;
    if (v1->y < v0->y) std::swap(v0, v1);
    if (v2->y < v1->y) std::swap(v1, v2);
    if (v1->y < v0->y) std::swap(v0, v1);
    if (!std::isfinite(v0->y) || !std::isfinite(v2->y)) return;

    // Top included, bottom left out: y from 2.5 to 5.5 covers rows 2, 3 and 4, and a triangle
    // starting at 5.5 begins at row 5.
    const int yStart = std::max(_clipY0, static_cast<int>(std::ceil(v0->y - 0.5f)));
    const int yEnd = std::min(_clipY1, static_cast<int>(std::ceil(v2->y - 0.5f)));
    if (yStart >= yEnd) return;

    const bool uniform = a.c[0] == b.c[0] && a.c[0] == c.c[0] && a.c[1] == b.c[1] &&
                         a.c[1] == c.c[1] && a.c[2] == b.c[2] && a.c[2] == c.c[2] &&
                         a.c[3] == b.c[3] && a.c[3] == c.c[3];
    float dx[4] = {0, 0, 0, 0}, dy[4] = {0, 0, 0, 0};
    if (!uniform) {
        // Twice the signed area; its sign cancels in the gradients, so either winding works. With
        // corners (0,0), (10,0), (0,10) and a channel of 0, 100, 0, dx is 10 and dy is 0.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-8f) return;
        const float inv = 1.0f / area;
        for (int k = 0; k < 4; ++k) {
            const float e1 = b.c[k] - a.c[k], e2 = c.c[k] - a.c[k];
            dx[k] = (e1 * (c.y - a.y) - e2 * (b.y - a.y)) * inv;
            dy[k] = (e2 * (b.x - a.x) - e1 * (c.x - a.x)) * inv;
        }
    }
    const uint32_t ur = static_cast<uint32_t>(a.c[0]), ug = static_cast<uint32_t>(a.c[1]),
                   ub = static_cast<uint32_t>(a.c[2]), ua = static_cast<uint32_t>(a.c[3]);
    const uint32_t opaque = 0xFF000000u | (ur << 16) | (ug << 8) | ub;

    for (int y = yStart; y < yEnd; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float left = EdgeX(v0->x, v0->y, v2->x, v2->y, yc);
        // The edge v0 to v2 spans all the rows; the other side changes edge at v1, which may lie
        // left or right of it, hence the swap.
        float right = yc < v1->y ? EdgeX(v0->x, v0->y, v1->x, v1->y, yc)
                                 : EdgeX(v1->x, v1->y, v2->x, v2->y, yc);
        if (left > right) std::swap(left, right);
        const int x0 = std::max(_clipX0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(_clipX1, static_cast<int>(std::ceil(right - 0.5f)));
        if (x0 >= x1) continue;
        uint32_t* row = _pixels + static_cast<ptrdiff_t>(y) * _pitch;
        if (uniform) {
            if (ua == 255u) {
                std::fill(row + x0, row + x1, opaque);
            } else if (ua != 0u) {
                for (int x = x0; x < x1; ++x) row[x] = Blend(row[x], ur, ug, ub, ua);
            }
            continue;
        }
        // Measured from a, the corner the gradients start from, not from the sorted v0.
        const float fx = static_cast<float>(x0) + 0.5f - a.x, fy = yc - a.y;
        float col[4];
        for (int k = 0; k < 4; ++k) col[k] = a.c[k] + dx[k] * fx + dy[k] * fy;
        for (int x = x0; x < x1; ++x) {
            const uint8_t alpha = Channel(col[3]);
            if (alpha == 255) {
                row[x] = 0xFF000000u | (static_cast<uint32_t>(Channel(col[0])) << 16) |
                         (static_cast<uint32_t>(Channel(col[1])) << 8) | Channel(col[2]);
            } else if (alpha != 0) {
                row[x] = Blend(row[x], Channel(col[0]), Channel(col[1]), Channel(col[2]), alpha);
            }
            // Steps past transparent pixels too, or later colours would lag behind their x.
            for (int k = 0; k < 4; ++k) col[k] += dx[k];
        }
    }
}

}  // namespace engine
