#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/assert.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
// The soft edge that stands in for antialiasing, in pixels.
constexpr float kFeather = 1.0f;

Rgba8 Transparent(Rgba8 c) { return {c.r, c.g, c.b, 0}; }

glm::vec2 SafeNormalize(glm::vec2 v, glm::vec2 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

// Outward unit normal of edge a->b for a polygon of the given winding.
glm::vec2 EdgeNormal(glm::vec2 a, glm::vec2 b, float winding) {
    const glm::vec2 d = SafeNormalize(b - a, {1.0f, 0.0f});
    return glm::vec2(d.y, -d.x) * winding;
}

// Miter direction at a corner, scaled so the offset edges stay `1` away, limited at sharp tips.
glm::vec2 Miter(glm::vec2 nPrev, glm::vec2 nNext, float limit) {
    const glm::vec2 n = SafeNormalize(nPrev + nNext, nPrev);
    const float cosHalf = std::max(glm::dot(n, nPrev), 1.0f / limit);
    return n / cosHalf;
}

}  // namespace

const ApproxTextMeasurer DrawList::kApproxMeasurer;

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

void DrawList::PushTransform(const Affine2& t) { _transforms.push_back(_transforms.back() * t); }

void DrawList::PopTransform() {
    GAME_ASSERT(_transforms.size() > 1, "PopTransform without a PushTransform");
    _transforms.pop_back();
}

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
    if (!_clips.empty()) clip = clip.Intersect(_clips.back());
    _clips.push_back(clip);
}

void DrawList::PopClip() {
    GAME_ASSERT(!_clips.empty(), "PopClip without a PushClip");
    _clips.pop_back();
}

void DrawList::PushTint(Color multiply) {
    ColorState s = _colors.back();
    s.multiply = s.multiply * multiply;
    _colors.push_back(s);
}

void DrawList::PushFlash(Color towards, float amount) {
    ColorState s = _colors.back();
    amount = std::clamp(amount, 0.0f, 1.0f);
    s.flash = towards;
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
        const Color target = s.flash.WithAlpha(out.a);
        out = Color::Lerp(out, target, s.flashAmount);
    }
    return out.ToRgba8();
}

void DrawList::BeginTriangles() {
    _sortedValid = false;
    const bool clipped = !_clips.empty();
    const Box clip = clipped ? _clips.back() : Box{};
    if (!_commands.empty()) {
        const DrawCommand& last = _commands.back();
        if (last.kind == DrawCommandKind::Triangles && last.layer == _layer &&
            last.clipped == clipped && (!clipped || last.clip == clip)) {
            return;
        }
        if (_layer < last.layer) _inLayerOrder = false;
    }
    DrawCommand cmd;
    cmd.kind = DrawCommandKind::Triangles;
    cmd.layer = _layer;
    cmd.sequence = _sequence++;
    cmd.clipped = clipped;
    cmd.clip = clip;
    cmd.first = static_cast<uint32_t>(_indices.size());
    _commands.push_back(cmd);
}

uint32_t DrawList::AddVertex(glm::vec2 p, Rgba8 c) {
    _vertices.push_back({p, c});
    return static_cast<uint32_t>(_vertices.size() - 1);
}

void DrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
    _commands.back().count += 3;
}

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
    while (
        _scratch.size() > 1 &&
        glm::all(glm::lessThan(glm::abs(_scratch.front() - _scratch.back()), glm::vec2(1e-4f)))) {
        _scratch.pop_back();
    }
}

void DrawList::FillScratch(const Rgba8* colors, bool perVertex, float feather) {
    const size_t n = _scratch.size();
    if (n < 3) return;
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = _scratch[i], b = _scratch[(i + 1) % n];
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

void DrawList::FanScratch(glm::vec2 center, Rgba8 centerColor, Rgba8 rimColor, bool closed,
                          float feather) {
    const size_t n = _scratch.size();
    if (n < 2) return;
    BeginTriangles();
    const uint32_t c = AddVertex(center, centerColor);
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (const glm::vec2& p : _scratch) AddVertex(p, rimColor);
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
    if (closed && n < 3) closed = false;
    // Hairlines keep a full pixel of width and fade instead, which reads better than shimmer.
    if (thickness < 1.0f) {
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
        const uint32_t a = base + i * 4;
        const uint32_t b = base + ((i + 1) % static_cast<uint32_t>(n)) * 4;
        for (uint32_t band = 0; band < 3; ++band) {
            AddTriangle(a + band, b + band, b + band + 1);
            AddTriangle(a + band, b + band + 1, a + band + 1);
        }
    }
}

int DrawList::SegmentsFor(float radius, float sweep) const {
    const float r = std::max(radius * _transforms.back().UniformScale(), 0.5f);
    // Keep the chord within a quarter pixel of the true curve.
    const float step = 2.0f * std::acos(std::max(1.0f - 0.25f / r, -1.0f));
    const int full = std::clamp(static_cast<int>(std::ceil(kTwoPi / step)), 8, 256);
    return std::max(
        2, static_cast<int>(std::ceil(static_cast<float>(full) * std::abs(sweep) / kTwoPi)));
}

void DrawList::EllipsePath(glm::vec2 center, glm::vec2 radii, float rotation, float from, float to,
                           bool closedLoop, std::vector<glm::vec2>& out) const {
    const int segments = SegmentsFor(std::max(radii.x, radii.y), to - from);
    const float c = std::cos(rotation), s = std::sin(rotation);
    const int count = closedLoop ? segments : segments + 1;
    for (int i = 0; i < count; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 p(std::cos(a) * radii.x, std::sin(a) * radii.y);
        out.emplace_back(center.x + p.x * c - p.y * s, center.y + p.x * s + p.y * c);
    }
}

void DrawList::RoundRectPath(const Box& box, float radius, std::vector<glm::vec2>& out) const {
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
        const float start = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(corner);
        for (int i = 0; i <= k; ++i) {
            const float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(k);
            out.emplace_back(centers[corner].x + std::cos(a) * r,
                             centers[corner].y + std::sin(a) * r);
        }
    }
}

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
        const float k = std::clamp((p.y - box.min().y) / box.height(), 0.0f, 1.0f);
        const glm::vec2 s = t.Apply(p);
        if (!_scratch.empty() && glm::distance(s, _scratch.back()) < 1e-4f) continue;
        _scratch.push_back(s);
        _scratchColors.push_back(Shade(Color::Lerp(bottom, top, k)));
    }
    FillScratch(_scratchColors.data(), true, kFeather);
}

void DrawList::RoundRectOutline(const Box& box, float radius, float thickness, Color color) {
    if (box.IsEmpty()) return;
    _path.clear();
    RoundRectPath(box.Inset(thickness * 0.5f), radius - thickness * 0.5f, _path);
    ToScratch(_path);
    StrokeScratch(true, thickness * _transforms.back().UniformScale(), Shade(color));
}

void DrawList::RoundRectShadow(const Box& box, float radius, float blur, Color color) {
    if (box.IsEmpty()) return;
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
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        AddTriangle(c, inner + i, inner + j);
        AddTriangle(inner + i, outer + i, outer + j);
        AddTriangle(inner + i, outer + j, inner + j);
    }
}

void DrawList::Ring(glm::vec2 center, float radius, float thickness, Color color) {
    if (radius <= 0.0f || thickness <= 0.0f) return;
    thickness = std::min(thickness, radius);
    _path.clear();
    EllipsePath(center, glm::vec2(radius - thickness * 0.5f), 0.0f, 0.0f, kTwoPi, true, _path);
    ToScratch(_path);
    StrokeScratch(true, thickness * _transforms.back().UniformScale(), Shade(color));
}

void DrawList::Capsule(glm::vec2 a, glm::vec2 b, float radius, Color color) {
    if (radius <= 0.0f) return;
    const glm::vec2 d = b - a;
    if (glm::length(d) < 1e-4f) {
        Circle(a, radius, color);
        return;
    }
    const float angle = std::atan2(d.y, d.x);
    _path.clear();
    EllipsePath(b, glm::vec2(radius), 0.0f, angle - kPi * 0.5f, angle + kPi * 0.5f, false, _path);
    EllipsePath(a, glm::vec2(radius), 0.0f, angle + kPi * 0.5f, angle + kPi * 1.5f, false, _path);
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    FillScratch(&c, false, kFeather);
}

void DrawList::Pie(glm::vec2 center, float radius, float from, float to, Color color) {
    if (radius <= 0.0f || from == to) return;
    const float sweep = std::clamp(to - from, -kTwoPi, kTwoPi);
    const bool full = std::abs(sweep) >= kTwoPi - 1e-5f;
    _path.clear();
    EllipsePath(center, glm::vec2(radius), 0.0f, from, from + sweep, full, _path);
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    FanScratch(_transforms.back().Apply(center), c, c, full, kFeather);
}

void DrawList::Arc(glm::vec2 center, float radius, float thickness, float from, float to,
                   Color color) {
    if (radius <= 0.0f || thickness <= 0.0f || from == to) return;
    const float sweep = std::clamp(to - from, -kTwoPi, kTwoPi);
    const bool full = std::abs(sweep) >= kTwoPi - 1e-5f;
    _path.clear();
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
    ToScratch(points);
    StrokeScratch(closed, thickness * _transforms.back().UniformScale(), Shade(color));
}

void DrawList::Star(glm::vec2 center, float outerRadius, float innerRadius, int points, Color color,
                    float rotation) {
    if (points < 2 || outerRadius <= 0.0f) return;
    _path.clear();
    const int count = points * 2;
    for (int i = 0; i < count; ++i) {
        const float a =
            rotation + kPi * 0.5f + kTwoPi * static_cast<float>(i) / static_cast<float>(count);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        _path.emplace_back(center.x + std::cos(a) * r, center.y + std::sin(a) * r);
    }
    ToScratch(_path);
    const Rgba8 c = Shade(color);
    FanScratch(_transforms.back().Apply(center), c, c, true, kFeather);
}

void DrawList::Text(std::string_view text, glm::vec2 anchor, const TextStyle& style) {
    TextAt(text, anchor, style, style.size);
}

void DrawList::Text(std::string_view text, const Box& box, const TextStyle& style) {
    float size = style.size;
    if (style.shrinkToFit && box.width() > 0.0f) {
        float widest = 0.0f;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            widest = std::max(
                widest,
                _measurer->MeasureText(text.substr(start, end - start), size, style.weight).x);
            start = end + 1;
        }
        if (widest > box.width()) size *= box.width() / widest;
    }
    glm::vec2 anchor;
    switch (style.align) {
        case TextAlign::Left:
            anchor.x = box.min().x;
            break;
        case TextAlign::Center:
            anchor.x = box.center().x;
            break;
        case TextAlign::Right:
            anchor.x = box.max().x;
            break;
    }
    switch (style.valign) {
        case TextVAlign::Bottom:
            anchor.y = box.min().y;
            break;
        case TextVAlign::Middle:
            anchor.y = box.center().y;
            break;
        case TextVAlign::Top:
            anchor.y = box.max().y;
            break;
    }
    TextAt(text, anchor, style, size);
}

void DrawList::TextAt(std::string_view text, glm::vec2 anchor, const TextStyle& style, float size) {
    if (size <= 0.0f) return;
    float total = 0.0f;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        total += _measurer->MeasureText(text.substr(start, end - start), size, style.weight).y;
        start = end + 1;
    }
    float top = anchor.y;
    if (style.valign == TextVAlign::Middle) top += total * 0.5f;
    if (style.valign == TextVAlign::Bottom) top += total;
    start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const glm::vec2 m = _measurer->MeasureText(line, size, style.weight);
        float x = anchor.x;
        if (style.align == TextAlign::Center) x -= m.x * 0.5f;
        if (style.align == TextAlign::Right) x -= m.x;
        if (!line.empty()) AddTextLine(line, {x, top}, m.x, size, style);
        top -= m.y;
        start = end + 1;
    }
}

void DrawList::AddTextLine(std::string_view line, glm::vec2 topLeftLocal, float width, float size,
                           const TextStyle& style) {
    const Affine2& t = _transforms.back();
    const float scale = t.UniformScale();
    TextRun run;
    run.offset = static_cast<uint32_t>(_chars.size());
    run.length = static_cast<uint32_t>(line.size());
    run.position = t.Apply(topLeftLocal);
    run.size = size * scale;
    run.width = width * scale;
    run.weight = style.weight;
    run.color = Shade(style.color);
    run.outline = style.outline * scale;
    run.outlineColor = Shade(style.outlineColor);
    run.shadowOffset = style.shadowOffset * scale;
    run.shadowColor = Shade(style.shadowColor);
    if (run.color.a == 0 && (run.outline <= 0.0f || run.outlineColor.a == 0)) return;
    _chars.append(line);

    _sortedValid = false;
    DrawCommand cmd;
    cmd.kind = DrawCommandKind::Text;
    cmd.layer = _layer;
    cmd.sequence = _sequence++;
    cmd.clipped = !_clips.empty();
    if (cmd.clipped) cmd.clip = _clips.back();
    cmd.first = static_cast<uint32_t>(_texts.size());
    cmd.count = 1;
    if (!_commands.empty() && _layer < _commands.back().layer) _inLayerOrder = false;
    _texts.push_back(run);
    _commands.push_back(cmd);
}

void DrawList::DrawPicture(const Picture& picture, glm::vec2 at, float rotation, float scale,
                           Color tint) {
    if (!picture.page || picture.w <= 0 || picture.h <= 0) return;
    const Rgba8 shade = (tint * _colors.back().multiply).ToRgba8();
    if (shade.a == 0) return;
    const Affine2& t = _transforms.back();
    const Affine2 place = t * Affine2::Place(at, rotation, glm::vec2(scale));
    const glm::vec2 w(static_cast<float>(picture.w), 0.0f), h(0.0f, static_cast<float>(picture.h));
    DrawQuad q;
    q.bottomLeft = place.Apply(-picture.origin);
    if (place.xAxis == glm::vec2(1.0f, 0.0f) && place.yAxis == glm::vec2(0.0f, 1.0f)) {
        q.bottomLeft = glm::floor(q.bottomLeft + 0.5f);
        q.bottomRight = q.bottomLeft + w;
        q.topLeft = q.bottomLeft + h;
    } else {
        q.bottomRight = q.bottomLeft + place.ApplyVector(w);
        q.topLeft = q.bottomLeft + place.ApplyVector(h);
    }
    q.page = picture.page;
    q.x = static_cast<uint16_t>(picture.x);
    q.y = static_cast<uint16_t>(picture.y);
    q.w = static_cast<uint16_t>(picture.w);
    q.h = static_cast<uint16_t>(picture.h);
    q.tint[0] = shade.r;
    q.tint[1] = shade.g;
    q.tint[2] = shade.b;
    q.tint[3] = shade.a;

    _sortedValid = false;
    const bool clipped = !_clips.empty();
    const Box clip = clipped ? _clips.back() : Box{};
    const bool extend = !_commands.empty() && _commands.back().kind == DrawCommandKind::Pictures &&
                        _commands.back().layer == _layer && _commands.back().clipped == clipped &&
                        (!clipped || _commands.back().clip == clip);
    if (!extend) {
        if (!_commands.empty() && _layer < _commands.back().layer) _inLayerOrder = false;
        DrawCommand cmd;
        cmd.kind = DrawCommandKind::Pictures;
        cmd.layer = _layer;
        cmd.sequence = _sequence++;
        cmd.clipped = clipped;
        cmd.clip = clip;
        cmd.first = static_cast<uint32_t>(_quads.size());
        _commands.push_back(cmd);
    }
    _quads.push_back(q);
    ++_commands.back().count;
}

std::span<const DrawCommand> DrawList::Commands() const {
    if (_inLayerOrder) return _commands;
    if (!_sortedValid) {
        _sortedCommands.assign(_commands.begin(), _commands.end());
        _sortedValid = true;
        std::sort(_sortedCommands.begin(), _sortedCommands.end(),
                  [](const DrawCommand& a, const DrawCommand& b) {
                      return a.layer != b.layer ? a.layer < b.layer : a.sequence < b.sequence;
                  });
    }
    return _sortedCommands;
}

}  // namespace engine
