// Outlines into triangles: a path in screen space filled with its soft edge, fanned or stroked.
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_list_detail.h"

namespace engine {

using namespace draw_detail;

// Builds triangles for outlines. ToScratch maps local points through the current transform into
// the shared _scratch, which FillScratch, FanScratch and StrokeScratch then read, so it must be
// filled before them and holds one path at a time. EllipsePath and RoundRectPath make local points
// for that step; they append to their output, so callers clear it first. SegmentsFor reads the
// current transform's scale, so a path should be built under the transform it is drawn with.
void DrawList::ToScratch(std::span<const glm::vec2> local) {
    const Affine2& t = _transforms.back();
    _scratch.clear();
    for (const glm::vec2& p : local) {
        const glm::vec2 s = t.Apply(p);
        // Coinciding neighbours would give edges without a direction.
        if (!_scratch.empty() &&
            glm::all(glm::lessThan(glm::abs(s - _scratch.back()), glm::vec2(1e-4f)))) {
            continue;
        }
        _scratch.push_back(s);
    }
    // The closing edge runs from the last point back to the first, so a path ending on its start
    // would close with an edge of no length.
    while (
        _scratch.size() > 1 &&
        glm::all(glm::lessThan(glm::abs(_scratch.front() - _scratch.back()), glm::vec2(1e-4f)))) {
        _scratch.pop_back();
    }
}

// Fans from the first point, which covers the shape properly only if it is convex. With perVertex,
// colors needs one entry per _scratch point, otherwise just one. The feather is in screen pixels,
// and zero leaves a hard edge.
void DrawList::FillScratch(const Rgba8* colors, bool perVertex, float feather) {
    const size_t n = _scratch.size();
    if (n < 3) return;
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = _scratch[i], b = _scratch[(i + 1) % n];
        // Sums twice the signed area. The corners (0,0), (2,0), (2,1), (0,1) give 0 + 2 + 2 + 0 =
        // 4, so the winding is 1 and the bottom edge's normal points down, out of the shape.
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1e-6f) return;
    const float winding = area > 0.0f ? 1.0f : -1.0f;

    BeginTriangles();
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (size_t i = 0; i < n; ++i) AddVertex(_scratch[i], perVertex ? colors[i] : colors[0]);
    for (uint32_t i = 1; i + 1 < n; ++i) AddTriangle(base, base + i, base + i + 1);
    if (feather <= 0.0f) return;

    const uint32_t outer = static_cast<uint32_t>(_vertices.size());
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 prev = _scratch[(i + n - 1) % n], cur = _scratch[i],
                        next = _scratch[(i + 1) % n];
        // At a square corner the normals (0,-1) and (1,0) give (1,-1), which keeps both offset
        // edges one feather away. The limit stops a sharp tip at three feathers.
        const glm::vec2 m =
            Miter(EdgeNormal(prev, cur, winding), EdgeNormal(cur, next, winding), 3.0f);
        AddVertex(cur + m * feather, Transparent(perVertex ? colors[i] : colors[0]));
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        AddTriangle(base + i, base + j, outer + j);
        AddTriangle(base + i, outer + j, outer + i);
    }
}

// Every rim edge must be visible from the center, but the outline need not be convex. The center
// is in screen space, like _scratch.
void DrawList::FanScratch(glm::vec2 center, Rgba8 centerColor, Rgba8 rimColor, bool closed,
                          float feather) {
    const size_t n = _scratch.size();
    if (n < 2) return;
    BeginTriangles();
    const uint32_t c = AddVertex(center, centerColor);
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (const glm::vec2& p : _scratch) AddVertex(p, rimColor);
    // An open rim has no edge from its last point back to its first.
    const uint32_t edges = static_cast<uint32_t>(closed ? n : n - 1);
    for (uint32_t i = 0; i < edges; ++i) {
        AddTriangle(c, base + i, base + (i + 1) % static_cast<uint32_t>(n));
    }
    if (feather <= 0.0f) return;
    const uint32_t outer = static_cast<uint32_t>(_vertices.size());
    for (const glm::vec2& p : _scratch) {
        AddVertex(p + SafeNormalize(p - center, {0.0f, 1.0f}) * feather, Transparent(rimColor));
    }
    for (uint32_t i = 0; i < edges; ++i) {
        const uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        AddTriangle(base + i, base + j, outer + j);
        AddTriangle(base + i, outer + j, outer + i);
    }
}

void DrawList::StrokeScratch(bool closed, float thickness, Rgba8 color) {
    const size_t n = _scratch.size();
    if (n < 2 || thickness <= 0.0f) return;
    // Closing two points would draw the same segment there and back.
    if (closed && n < 3) closed = false;
    // Hairlines keep a full pixel of width and fade instead, which reads better than shimmer.
    if (thickness < 1.0f) {
        // A width of 0.25 with alpha 200 becomes one pixel with alpha 50.
        color.a = static_cast<uint8_t>(static_cast<float>(color.a) * thickness);
        thickness = 1.0f;
    }
    const float half = thickness * 0.5f;
    _normals.clear();
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        const glm::vec2 cur = _scratch[i];
        glm::vec2 nPrev{0.0f}, nNext{0.0f};
        if (hasPrev) nPrev = EdgeNormal(_scratch[(i + n - 1) % n], cur, 1.0f);
        if (hasNext) nNext = EdgeNormal(cur, _scratch[(i + 1) % n], 1.0f);
        // An open end has one edge, whose normal serves for both sides and cuts the end square.
        if (!hasPrev) nPrev = nNext;
        if (!hasNext) nNext = nPrev;
        _normals.push_back(Miter(nPrev, nNext, 2.5f));
    }
    BeginTriangles();
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    const Rgba8 clear = Transparent(color);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 p = _scratch[i], m = _normals[i];
        AddVertex(p + m * (half + kFeather), clear);
        AddVertex(p + m * half, color);
        AddVertex(p - m * half, color);
        AddVertex(p - m * (half + kFeather), clear);
    }
    const uint32_t segments = static_cast<uint32_t>(closed ? n : n - 1);
    for (uint32_t i = 0; i < segments; ++i) {
        // Each point owns four vertices across the line, so neighbouring points span three bands:
        // soft, solid, soft.
        const uint32_t a = base + i * 4;
        const uint32_t b = base + ((i + 1) % static_cast<uint32_t>(n)) * 4;
        for (uint32_t band = 0; band < 3; ++band) {
            AddTriangle(a + band, b + band, b + band + 1);
            AddTriangle(a + band, b + band + 1, a + band + 1);
        }
    }
}

int DrawList::SegmentsFor(float radius, float sweep) const {
    // An undefined or endless radius or sweep (a broken transform upstream) gets a bounded count:
    // the shape is nonsense, the count must not be.
    float r = radius * _transforms.back().UniformScale();
    // NaN fails the comparison and becomes 0.5. The upper bound keeps 0.25 / r from vanishing when
    // subtracted from 1, which would make the step zero.
    r = r > 0.5f ? std::min(r, 1e6f) : 0.5f;
    // Keep the chord within a quarter pixel of the true curve.
    const float step = 2.0f * std::acos(std::max(1.0f - 0.25f / r, -1.0f));
    const int full = static_cast<int>(std::clamp(std::ceil(kTwoPi / step), 8.0f, 256.0f));
    const float turns = std::abs(sweep) / kTwoPi;
    const float part = turns <= 4.0f ? turns : 4.0f;  // NaN too
    return std::max(2, static_cast<int>(std::ceil(static_cast<float>(full) * part)));
}

void DrawList::EllipsePath(glm::vec2 center, glm::vec2 radii, float rotation, float from, float to,
                           bool closedLoop, std::vector<glm::vec2>& out) const {
    const int segments = SegmentsFor(std::max(radii.x, radii.y), to - from);
    const float c = std::cos(rotation), s = std::sin(rotation);
    // A closed loop leaves out its end point, which would repeat the first.
    const int count = closedLoop ? segments : segments + 1;
    for (int i = 0; i < count; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 p(std::cos(a) * radii.x, std::sin(a) * radii.y);
        out.emplace_back(center.x + p.x * c - p.y * s, center.y + p.x * s + p.y * c);
    }
}

void DrawList::RoundRectPath(const Box& box, float radius, std::vector<glm::vec2>& out) const {
    // A 100 by 20 box asked for radius 30 gets 10, making its short ends half circles.
    const float r = std::clamp(radius, 0.0f, std::min(box.width(), box.height()) * 0.5f);
    const glm::vec2 lo = box.min(), hi = box.max();
    if (r < 0.5f) {
        out.push_back(lo);
        out.emplace_back(hi.x, lo.y);
        out.push_back(hi);
        out.emplace_back(lo.x, hi.y);
        return;
    }
    const int k = SegmentsFor(r, kPi * 0.5f);
    const glm::vec2 centers[4] = {
        {hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
    for (int corner = 0; corner < 4; ++corner) {
        // The corners run counter-clockwise with y up, from the bottom right. Both ends of each
        // arc are included, so the straight sides arise between one arc's end and the next one's
        // start.
        const float start = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(corner);
        for (int i = 0; i <= k; ++i) {
            const float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(k);
            out.emplace_back(centers[corner].x + std::cos(a) * r,
                             centers[corner].y + std::sin(a) * r);
        }
    }
}

}  // namespace engine
