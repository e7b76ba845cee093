// The filled shapes a painter asks for, each an outline handed to the fill, fan or stroke.
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/draw/draw_list_detail.h"

namespace engine {

using namespace draw_detail;

// Turns each requested shape into local points, maps them to screen space and hands them to a
// fill, fan or stroke, or writes the triangles directly. Most shapes build their outline in the
// shared _path and pass it through ToScratch; those with a colour per point fill _scratch and
// _scratchColors side by side instead. Convex outlines go to FillScratch, pies and stars are
// fanned from their center, and lines and rings are stroked. Thickness and blur are given in local
// units and scaled to pixels on the way.
void DrawList::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color) {
    const glm::vec2 pts[3] = {a, b, c};
    ConvexPolygon(pts, color);
}

void DrawList::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color ca, Color cb, Color cc) {
    const glm::vec2 pts[3] = {a, b, c};
    const Color cols[3] = {ca, cb, cc};
    ConvexPolygon(pts, cols);
}

void DrawList::ConvexPolygon(std::span<const glm::vec2> points, Color color) {
    ToScratch(points);
    const Rgba8 c = Shade(color);
    FillScratch(&c, false, kFeather);
}

void DrawList::ConvexPolygon(std::span<const glm::vec2> points, std::span<const Color> colors) {
    GAME_ASSERT(points.size() == colors.size(), "one colour per polygon point");
    // Shade before de-duplicating so the colours stay with their points.
    const Affine2& t = _transforms.back();
    // ToScratch is not used here because it may drop a point without dropping its colour, and
    // FillScratch pairs the two by index.
    _scratch.clear();
    _scratchColors.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        _scratch.push_back(t.Apply(points[i]));
        _scratchColors.push_back(Shade(colors[i]));
    }
    FillScratch(_scratchColors.data(), true, kFeather);
}

void DrawList::Rect(const Box& box, Color color) {
    const glm::vec2 pts[4] = {
        box.min(), {box.max().x, box.min().y}, box.max(), {box.min().x, box.max().y}};
    ToScratch(pts);
    const Rgba8 c = Shade(color);
    // Axis-aligned rectangles on whole pixels need no fringe; panels and bars stay crisp.
    FillScratch(&c, false, _transforms.back().IsIdentity() ? 0.0f : kFeather);
}

void DrawList::RectGradient(const Box& box, Color bottom, Color top) {
    const glm::vec2 pts[4] = {
        box.min(), {box.max().x, box.min().y}, box.max(), {box.min().x, box.max().y}};
    // The order follows the points above: the two bottom corners, then the two top ones.
    const Color cols[4] = {bottom, bottom, top, top};
    const Affine2& t = _transforms.back();
    _scratch.clear();
    _scratchColors.clear();
    for (int i = 0; i < 4; ++i) {
        _scratch.push_back(t.Apply(pts[i]));
        _scratchColors.push_back(Shade(cols[i]));
    }
    FillScratch(_scratchColors.data(), true, t.IsIdentity() ? 0.0f : kFeather);
}

void DrawList::RoundRect(const Box& box, float radius, Color color) {
    if (box.IsEmpty()) return;
    _path.clear();
    RoundRectPath(box, radius, _path);
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    FillScratch(&c, false, kFeather);
}

void DrawList::RoundRectGradient(const Box& box, float radius, Color bottom, Color top) {
    if (box.IsEmpty()) return;
    _path.clear();
    RoundRectPath(box, radius, _path);
    const Affine2& t = _transforms.back();
    _scratch.clear();
    _scratchColors.clear();
    for (const glm::vec2& p : _path) {
        // The share of the height decides the colour: in a box from y 10 with height 40, a point
        // at 20 gets 0.25. It uses the local point, so the gradient turns with the box.
        const float k = std::clamp((p.y - box.min().y) / box.height(), 0.0f, 1.0f);
        const glm::vec2 s = t.Apply(p);
        // Skipping before both pushes keeps the colours matched to their points where two arcs
        // meet.
        if (!_scratch.empty() && glm::distance(s, _scratch.back()) < 1e-4f) continue;
        _scratch.push_back(s);
        _scratchColors.push_back(Shade(Color::Lerp(bottom, top, k)));
    }
    FillScratch(_scratchColors.data(), true, kFeather);
}

void DrawList::RoundRectOutline(const Box& box, float radius, float thickness, Color color) {
    if (box.IsEmpty()) return;
    _path.clear();
    // A stroke spreads to both sides of its path, so the path moves in by half the thickness to
    // put the outer edge on the box. Radius 8 with thickness 2 strokes a radius of 7, which is 8
    // at the outer edge.
    RoundRectPath(box.Inset(thickness * 0.5f), radius - thickness * 0.5f, _path);
    ToScratch(_path);
    StrokeScratch(true, thickness * _transforms.back().UniformScale(), Shade(color));
}

void DrawList::RoundRectShadow(const Box& box, float radius, float blur, Color color) {
    if (box.IsEmpty()) return;
    // A 200 by 40 box with blur 12 has its solid part inset by 6 and then fades over 12, ending 6
    // outside the box. With blur 30 the inset stops at 10, a quarter of the short side, so a solid
    // core remains.
    const float inset = std::min(blur * 0.5f, std::min(box.width(), box.height()) * 0.25f);
    _path.clear();
    RoundRectPath(box.Inset(inset), std::max(radius - inset, 0.0f), _path);
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    FillScratch(&c, false, std::max(blur, kFeather) * _transforms.back().UniformScale());
}

void DrawList::Circle(glm::vec2 center, float radius, Color color) {
    Ellipse(center, glm::vec2(radius), color);
}

void DrawList::CircleGradient(glm::vec2 center, float radius, Color inner, Color outer) {
    if (radius <= 0.0f) return;
    _path.clear();
    EllipsePath(center, glm::vec2(radius), 0.0f, 0.0f, kTwoPi, true, _path);
    ToScratch(_path);
    // The rim is already in screen space, so the center has to go through the same transform.
    FanScratch(_transforms.back().Apply(center), Shade(inner), Shade(outer), true, kFeather);
}

void DrawList::Ellipse(glm::vec2 center, glm::vec2 radii, Color color, float rotation) {
    if (radii.x <= 0.0f || radii.y <= 0.0f) return;
    _path.clear();
    EllipsePath(center, radii, rotation, 0.0f, kTwoPi, true, _path);
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    FillScratch(&c, false, kFeather);
}

void DrawList::BlobShadow(glm::vec2 center, glm::vec2 radii, Color color) {
    if (radii.x <= 0.0f || radii.y <= 0.0f) return;
    // The share of the radii that keeps the full colour; from there the alpha falls to zero at the
    // outer ring, which therefore needs no further soft edge.
    constexpr float kSolid = 0.5f;
    _path.clear();
    EllipsePath(center, radii * kSolid, 0.0f, 0.0f, kTwoPi, true, _path);
    const size_t n = _path.size();
    EllipsePath(center, radii, 0.0f, 0.0f, kTwoPi, true, _path);
    if (_path.size() != 2 * n) return;  // both rings share the segment count of the outer one
    const Affine2& t = _transforms.back();
    const Rgba8 solid = Shade(color);
    BeginTriangles();
    const uint32_t c = AddVertex(t.Apply(center), solid);
    const uint32_t inner = static_cast<uint32_t>(_vertices.size());
    for (size_t i = 0; i < n; ++i) AddVertex(t.Apply(_path[i]), solid);
    const uint32_t outer = static_cast<uint32_t>(_vertices.size());
    for (size_t i = 0; i < n; ++i) AddVertex(t.Apply(_path[n + i]), Transparent(solid));
    // Each step adds one triangle of the solid core and two of the fading band, pairing the rings
    // by index.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        AddTriangle(c, inner + i, inner + j);
        AddTriangle(inner + i, outer + i, outer + j);
        AddTriangle(inner + i, outer + j, inner + j);
    }
}

void DrawList::Ring(glm::vec2 center, float radius, float thickness, Color color) {
    if (radius <= 0.0f || thickness <= 0.0f) return;
    // At most the ring fills the disc: radius 10 with thickness 10 strokes along radius 5 and
    // covers 0 to 10.
    thickness = std::min(thickness, radius);
    _path.clear();
    EllipsePath(center, glm::vec2(radius - thickness * 0.5f), 0.0f, 0.0f, kTwoPi, true, _path);
    ToScratch(_path);
    StrokeScratch(true, thickness * _transforms.back().UniformScale(), Shade(color));
}

void DrawList::Capsule(glm::vec2 a, glm::vec2 b, float radius, Color color) {
    if (radius <= 0.0f) return;
    const glm::vec2 d = b - a;
    // Coinciding ends give no direction to build the half circles from.
    if (glm::length(d) < 1e-4f) {
        Circle(a, radius, color);
        return;
    }
    const float angle = std::atan2(d.y, d.x);
    _path.clear();
    // The half circle around b comes first, then the one around a, and the edges between them are
    // the straight sides. For a = (0,0), b = (10,0) and radius 2 the path runs (10,-2), (12,0),
    // (10,2), then (0,2), (-2,0), (0,-2).
    EllipsePath(b, glm::vec2(radius), 0.0f, angle - kPi * 0.5f, angle + kPi * 0.5f, false, _path);
    EllipsePath(a, glm::vec2(radius), 0.0f, angle + kPi * 0.5f, angle + kPi * 1.5f, false, _path);
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    FillScratch(&c, false, kFeather);
}

void DrawList::Pie(glm::vec2 center, float radius, float from, float to, Color color) {
    if (radius <= 0.0f || from == to) return;
    // More than one turn would cover itself and show double where the colour is translucent. The
    // sign survives, so a pie may run either way.
    const float sweep = std::clamp(to - from, -kTwoPi, kTwoPi);
    // The tolerance absorbs rounding in the subtraction, so a whole turn gets a closed rim without
    // a repeated end point.
    const bool full = std::abs(sweep) >= kTwoPi - 1e-5f;
    _path.clear();
    EllipsePath(center, glm::vec2(radius), 0.0f, from, from + sweep, full, _path);
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    // A pie wider than half a turn is not convex, so it is fanned from the center rather than
    // filled.
    FanScratch(_transforms.back().Apply(center), c, c, full, kFeather);
}

void DrawList::Arc(glm::vec2 center, float radius, float thickness, float from, float to,
                   Color color) {
    if (radius <= 0.0f || thickness <= 0.0f || from == to) return;
    const float sweep = std::clamp(to - from, -kTwoPi, kTwoPi);
    const bool full = std::abs(sweep) >= kTwoPi - 1e-5f;
    _path.clear();
    // The given radius is the outer edge: radius 20 with thickness 4 strokes along 18 and covers
    // 16 to 20.
    EllipsePath(center, glm::vec2(radius - thickness * 0.5f), 0.0f, from, from + sweep, full,
                _path);
    ToScratch(_path);
    StrokeScratch(full, thickness * _transforms.back().UniformScale(), Shade(color));
}

void DrawList::Line(glm::vec2 a, glm::vec2 b, float thickness, Color color) {
    const glm::vec2 pts[2] = {a, b};
    Polyline(pts, thickness, color, false);
}

void DrawList::Polyline(std::span<const glm::vec2> points, float thickness, Color color,
                        bool closed) {
    // Coinciding neighbours are dropped here, so a line whose ends meet is left with one point and
    // draws nothing.
    ToScratch(points);
    StrokeScratch(closed, thickness * _transforms.back().UniformScale(), Shade(color));
}

void DrawList::Star(glm::vec2 center, float outerRadius, float innerRadius, int points, Color color,
                    float rotation) {
    if (points < 2 || outerRadius <= 0.0f) return;
    _path.clear();
    const int count = points * 2;
    for (int i = 0; i < count; ++i) {
        // The first tip points straight up at rotation zero. Five points make ten corners 36
        // degrees apart, tips on even indices and notches on odd ones.
        const float a =
            rotation + kPi * 0.5f + kTwoPi * static_cast<float>(i) / static_cast<float>(count);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        _path.emplace_back(center.x + std::cos(a) * r, center.y + std::sin(a) * r);
    }
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    // The notches make the outline concave, but each of its edges can still be reached from the
    // center.
    FanScratch(_transforms.back().Apply(center), c, c, true, kFeather);
}

}  // namespace engine
