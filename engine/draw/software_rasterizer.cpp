#include "engine/draw/software_rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/draw/band_workers.h"

namespace engine {

namespace {

constexpr int kBandsPerThread = 4;

inline uint32_t Div255(uint32_t x) { return (x + 128u + ((x + 128u) >> 8)) >> 8; }

// Exact for every alpha: 255 gives the colour itself and 0 leaves the pixel as it was, so the
// loops below need no branch per pixel and vectorise.
[[maybe_unused]] inline uint32_t Blend(uint32_t dst, uint32_t r, uint32_t g, uint32_t b,
                                       uint32_t a) {
    const uint32_t ia = 255u - a;
    const uint32_t dr = (dst >> 16) & 255u, dg = (dst >> 8) & 255u, db = dst & 255u, da = dst >> 24;
    const uint32_t nr = Div255(r * a + dr * ia);
    const uint32_t ng = Div255(g * a + dg * ia);
    const uint32_t nb = Div255(b * a + db * ia);
    const uint32_t na = a + Div255(da * ia);
    return (na << 24) | (nr << 16) | (ng << 8) | nb;
}

// The edge p->q (p above q) as its top x and its x step per row, worked out once per triangle
// instead of a division per row. Both triangles of a shared edge see the same endpoints in the
// same order, so they agree on every x to the last bit.
struct Edge {
    float px, py, slope;
    Edge(float ax, float ay, float bx, float by)
        : px(ax), py(ay), slope(by - ay == 0.0f ? 0.0f : (bx - ax) / (by - ay)) {}
    float At(float y) const { return px + (y - py) * slope; }
};

// std::ceil to an int without the library call, for coordinates cut to a sane range first
// (NaN goes to the low end, so it covers nothing).
inline int CeilToInt(float v) {
    constexpr float kFar = 1.0e7f;
    if (!(v > -kFar)) v = -kFar;
    if (!(v < kFar)) v = kFar;
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

// Adding a half and truncating, as the pictures always have: never negative here, and lround
// would round a few float sums the other way and change pixels.
inline uint32_t Channel(float v) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<uint32_t>(std::min(std::max(v, 0.0f), 255.0f) + 0.5f);
}

inline bool SameColor(Rgba8 a, Rgba8 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x);
#endif

void FillBlend(uint32_t* __restrict row, int x0, int x1, Rgba8 c) {
    const uint32_t a = c.a, ia = 255u - a;
    const uint32_t ra = c.r * a, ga = c.g * a, ba = c.b * a;
    int x = x0;
#if defined(__SSE2__)
    // Four pixels a lane each. Every sum c * a + d * (255 - a) stays under 2^16, and alpha is
    // the same formula with 255 for its colour: the rounding of x / 255 is exact, so
    // Div255(255 a + y) is a + Div255(y), the scalar alpha to the bit.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(ia));
    const __m128i add = _mm_set_epi16(static_cast<int16_t>(255u * a), static_cast<int16_t>(ra),
                                      static_cast<int16_t>(ga), static_cast<int16_t>(ba),
                                      static_cast<int16_t>(255u * a), static_cast<int16_t>(ra),
                                      static_cast<int16_t>(ga), static_cast<int16_t>(ba));
    for (; x + 4 <= x1; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i lo =
            Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), add));
        const __m128i hi =
            Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), add));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < x1; ++x) {
        const uint32_t d = row[x];
        const uint32_t nr = Div255(ra + ((d >> 16) & 255u) * ia);
        const uint32_t ng = Div255(ga + ((d >> 8) & 255u) * ia);
        const uint32_t nb = Div255(ba + (d & 255u) * ia);
        const uint32_t na = a + Div255((d >> 24) * ia);
        row[x] = (na << 24) | (nr << 16) | (ng << 8) | nb;
    }
}

// A premultiplied texel times a tint: `m` holds the tint's colour already times its alpha, so
// a tint of 255 everywhere gives the texel back unchanged.
struct Tint {
    uint32_t r, g, b, a;
    bool identity;
    explicit Tint(const uint8_t t[4])
        : r(Div255(uint32_t{t[0]} * t[3])),
          g(Div255(uint32_t{t[1]} * t[3])),
          b(Div255(uint32_t{t[2]} * t[3])),
          a(t[3]),
          identity(t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 255) {}
    uint32_t Apply(uint32_t s) const {
        if (identity) return s;
        return (Div255((s >> 24) * a) << 24) | (Div255(((s >> 16) & 255u) * r) << 16) |
               (Div255(((s >> 8) & 255u) * g) << 8) | Div255((s & 255u) * b);
    }
};

// Premultiplied "over": the pixel keeps what the texel's alpha leaves of it. Exact at texel
// alpha 0 (the pixel as it was) and 255 (the texel).
inline uint32_t Over(uint32_t dst, uint32_t src) {
    const uint32_t ia = 255u - (src >> 24);
    const uint32_t a = std::min(255u, (src >> 24) + Div255((dst >> 24) * ia));
    const uint32_t r = std::min(255u, ((src >> 16) & 255u) + Div255(((dst >> 16) & 255u) * ia));
    const uint32_t g = std::min(255u, ((src >> 8) & 255u) + Div255(((dst >> 8) & 255u) * ia));
    const uint32_t b = std::min(255u, (src & 255u) + Div255((dst & 255u) * ia));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Div255 on eight 16-bit lanes, the very formula of the scalar one: x + 128 stays under 2^16
// for every product of two bytes.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four texels times the tint's bytes (b, g, r, a as they lie in memory).
inline __m128i TintX4(__m128i s, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint));
    const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint));
    return _mm_packus_epi16(lo, hi);
}

// Four pixels under four premultiplied texels: the same bytes as Over, lane by lane.
inline __m128i OverX4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    __m128i alpha = _mm_srli_epi32(s, 24);
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i ia = _mm_xor_si128(alpha, _mm_set1_epi8(-1));
    const __m128i lo =
        Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(ia, zero)));
    const __m128i hi =
        Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(ia, zero)));
    return _mm_adds_epu8(_mm_packus_epi16(lo, hi), s);
}

// Channel() on four lanes at once, packed as bytes (lane 0 lowest): the same clamp, half added
// and truncation, so the same bytes.
inline uint32_t ChannelsX4(__m128 v) {
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i i = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    const __m128i w = _mm_packs_epi32(i, i);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
}

// Blend() of one pixel: `colour` holds b, g, r and 255 as 16-bit lanes; alpha's lane computes
// Div255(255 a + da (255 - a)), which is a + Div255(da (255 - a)) to the bit.
inline uint32_t BlendX1(uint32_t dst, __m128i colour, uint32_t a) {
    const __m128i d =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), _mm_setzero_si128());
    const __m128i sum =
        _mm_add_epi16(_mm_mullo_epi16(colour, _mm_set1_epi16(static_cast<int16_t>(a))),
                      _mm_mullo_epi16(d, _mm_set1_epi16(static_cast<int16_t>(255u - a))));
    const __m128i out = Div255x8(sum);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}
#endif

void CopyOver(uint32_t* __restrict row, const uint32_t* __restrict src, int n, const Tint& tint) {
    int i = 0;
#if defined(__SSE2__)
    // Four at a time; a run of wholly transparent texels (the corners of every cell) is skipped.
    const __m128i zero = _mm_setzero_si128();
    const __m128i tintLanes = _mm_set_epi16(
        static_cast<int16_t>(tint.a), static_cast<int16_t>(tint.r), static_cast<int16_t>(tint.g),
        static_cast<int16_t>(tint.b), static_cast<int16_t>(tint.a), static_cast<int16_t>(tint.r),
        static_cast<int16_t>(tint.g), static_cast<int16_t>(tint.b));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(row + i);
        // Four opaque texels untinted cover the pixels: "over" would give them as they are.
        if (tint.identity &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xFFFF) {
            _mm_storeu_si128(at, s);
            continue;
        }
        if (!tint.identity) s = TintX4(s, tintLanes);
        _mm_storeu_si128(at, OverX4(_mm_loadu_si128(at), s));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t s = tint.Apply(src[i]);
        if (s != 0) row[i] = Over(row[i], s);
    }
}

// The texel at (u, v) of a cell, filtered between its four nearest texels (8-bit weights).
inline uint32_t Bilinear(const uint32_t* cell, int pitch, int w, int h, float u, float v) {
    const float su = std::clamp(u - 0.5f, 0.0f, static_cast<float>(w - 1));
    const float sv = std::clamp(v - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int i = static_cast<int>(su), j = static_cast<int>(sv);
    const uint32_t fx = static_cast<uint32_t>((su - static_cast<float>(i)) * 256.0f);
    const uint32_t fy = static_cast<uint32_t>((sv - static_cast<float>(j)) * 256.0f);
    const int i1 = std::min(i + 1, w - 1), j1 = std::min(j + 1, h - 1);
    const uint32_t t00 = cell[j * pitch + i], t10 = cell[j * pitch + i1];
    const uint32_t t01 = cell[j1 * pitch + i], t11 = cell[j1 * pitch + i1];
    if ((t00 | t10 | t01 | t11) == 0) return 0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t top = ((t00 >> shift) & 255u) * (256u - fx) + ((t10 >> shift) & 255u) * fx;
        const uint32_t bottom =
            ((t01 >> shift) & 255u) * (256u - fx) + ((t11 >> shift) & 255u) * fx;
        out |= ((top * (256u - fy) + bottom * fy + 32768u) >> 16) << shift;
    }
    return out;
}

// A triangle's corner, flipped to rows counted from the top.
struct ScreenPoint {
    float x, y;
};

// How a triangle's colour varies: its value at corner a and its change a pixel along x and y.
struct ColourPlane {
    float at[4] = {0, 0, 0, 0};  // r, g, b, a
    float dx[4] = {0, 0, 0, 0};
    float dy[4] = {0, 0, 0, 0};
};

// False for a triangle too thin to carry a gradient (it draws nothing).
bool MakeColourPlane(ScreenPoint a, ScreenPoint b, ScreenPoint c, Rgba8 ca, Rgba8 cb, Rgba8 cc,
                     bool uniform, ColourPlane& plane) {
    const float fa[4] = {static_cast<float>(ca.r), static_cast<float>(ca.g),
                         static_cast<float>(ca.b), static_cast<float>(ca.a)};
    for (int k = 0; k < 4; ++k) plane.at[k] = fa[k];
    if (uniform) return true;
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::abs(area) < 1e-8f) return false;
    const float inv = 1.0f / area;
    const float fb[4] = {static_cast<float>(cb.r), static_cast<float>(cb.g),
                         static_cast<float>(cb.b), static_cast<float>(cb.a)};
    const float fc[4] = {static_cast<float>(cc.r), static_cast<float>(cc.g),
                         static_cast<float>(cc.b), static_cast<float>(cc.a)};
    for (int k = 0; k < 4; ++k) {
        const float e1 = fb[k] - fa[k], e2 = fc[k] - fa[k];
        plane.dx[k] = (e1 * (c.y - a.y) - e2 * (b.y - a.y)) * inv;
        plane.dy[k] = (e2 * (b.x - a.x) - e1 * (c.x - a.x)) * inv;
    }
    return true;
}

// One colour along the whole span (the plane does not change along x), filled or blended.
inline void FlatSpan(uint32_t* __restrict row, int x0, int x1, const ColourPlane& p, float fx,
                     float fy) {
    const Rgba8 rc{static_cast<uint8_t>(Channel(p.at[0] + p.dx[0] * fx + p.dy[0] * fy)),
                   static_cast<uint8_t>(Channel(p.at[1] + p.dx[1] * fx + p.dy[1] * fy)),
                   static_cast<uint8_t>(Channel(p.at[2] + p.dx[2] * fx + p.dy[2] * fy)),
                   static_cast<uint8_t>(Channel(p.at[3] + p.dx[3] * fx + p.dy[3] * fy))};
    if (rc.a == 255) {
        std::fill(row + x0, row + x1,
                  0xFF000000u | (static_cast<uint32_t>(rc.r) << 16) |
                      (static_cast<uint32_t>(rc.g) << 8) | rc.b);
    } else {
        FillBlend(row, x0, x1, rc);
    }
}

// An opaque colour gradient: written, not blended.
inline void OpaqueGradientSpan(uint32_t* __restrict row, int x0, int x1, const ColourPlane& p,
                               float fx, float fy) {
    float col[3];
    for (int k = 0; k < 3; ++k) col[k] = p.at[k] + p.dx[k] * fx + p.dy[k] * fy;
#if defined(__SSE2__)
    // The three channels side by side in one register, stepped and rounded as the scalar loop
    // does them one by one.
    __m128 lanes = _mm_set_ps(0.0f, col[0], col[1], col[2]);
    const __m128 step = _mm_set_ps(0.0f, p.dx[0], p.dx[1], p.dx[2]);
    for (int x = x0; x < x1; ++x) {
        row[x] = 0xFF000000u | ChannelsX4(lanes);
        lanes = _mm_add_ps(lanes, step);
    }
#else
    for (int x = x0; x < x1; ++x) {
        row[x] = 0xFF000000u | (Channel(col[0]) << 16) | (Channel(col[1]) << 8) | Channel(col[2]);
        for (int k = 0; k < 3; ++k) col[k] += p.dx[k];
    }
#endif
}

// One colour whose alpha fades along the span (soft edges).
inline void AlphaRampSpan(uint32_t* __restrict row, int x0, int x1, Rgba8 colour,
                          const ColourPlane& p, float fx, float fy) {
    float alpha = p.at[3] + p.dx[3] * fx + p.dy[3] * fy;
    const float step = p.dx[3];
#if defined(__SSE2__)
    const __m128i lanes = _mm_set_epi16(0, 0, 0, 0, 255, colour.r, colour.g, colour.b);
    for (int x = x0; x < x1; ++x) {
        row[x] = BlendX1(row[x], lanes, Channel(alpha));
        alpha += step;
    }
#else
    for (int x = x0; x < x1; ++x) {
        row[x] = Blend(row[x], colour.r, colour.g, colour.b, Channel(alpha));
        alpha += step;
    }
#endif
}

// Every channel, alpha too, changing along the span.
inline void BlendedGradientSpan(uint32_t* __restrict row, int x0, int x1, const ColourPlane& p,
                                float fx, float fy) {
    float col[4];
    for (int k = 0; k < 4; ++k) col[k] = p.at[k] + p.dx[k] * fx + p.dy[k] * fy;
#if defined(__SSE2__)
    __m128 lanes = _mm_set_ps(col[3], col[0], col[1], col[2]);
    const __m128 step = _mm_set_ps(p.dx[3], p.dx[0], p.dx[1], p.dx[2]);
    for (int x = x0; x < x1; ++x) {
        const uint32_t c = ChannelsX4(lanes);
        const uint32_t a = c >> 24;
        const __m128i colour = _mm_unpacklo_epi8(
            _mm_cvtsi32_si128(static_cast<int>(c | 0xFF000000u)), _mm_setzero_si128());
        row[x] = BlendX1(row[x], colour, a);
        lanes = _mm_add_ps(lanes, step);
    }
#else
    for (int x = x0; x < x1; ++x) {
        row[x] = Blend(row[x], Channel(col[0]), Channel(col[1]), Channel(col[2]), Channel(col[3]));
        for (int k = 0; k < 4; ++k) col[k] += p.dx[k];
    }
#endif
}

}  // namespace

SoftwareRasterizer::SoftwareRasterizer(int bands)
    : _workers(std::make_unique<BandWorkers>(bands)) {}

SoftwareRasterizer::~SoftwareRasterizer() = default;

int SoftwareRasterizer::bands() const { return _workers->bands(); }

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
    _clipX1 = std::clamp(x1, _clipX0, _width);
    _clipY1 = std::clamp(y1, _clipY0, _height);
}

void SoftwareRasterizer::DrawTriangles(std::span<const DrawVertex> vertices,
                                       std::span<const uint32_t> indices) {
    const RasterBatch batch{_clipX0, _clipY0, _clipX1,
                            _clipY1, 0,       static_cast<uint32_t>(indices.size())};
    DrawBatches(vertices, indices, std::span(&batch, 1));
}

void SoftwareRasterizer::DrawBatches(std::span<const DrawVertex> vertices,
                                     std::span<const uint32_t> indices,
                                     std::span<const RasterBatch> batches,
                                     std::span<const DrawQuad> quads) {
    if (!_pixels || batches.empty() || _height <= 0) return;
    const int bands = std::min(_workers->useful(), _height);
    if (bands <= 1) {
        DrawBand(vertices, indices, batches, quads, 0, _height);
        _workers->RanAlone();
        return;
    }
    // More bands than threads, taken in turn: the busy middle of a frame (the tower, the crowd)
    // is shared out instead of landing on one thread. Each band is still drawn whole by one.
    const int chunks = std::min(_height, bands * kBandsPerThread);
    const int rows = (_height + chunks - 1) / chunks;
    std::atomic<int> next{0};
    _workers->Run([&](int) {
        for (int chunk = next.fetch_add(1); chunk < chunks; chunk = next.fetch_add(1)) {
            const int from = chunk * rows;
            if (from < _height) {
                DrawBand(vertices, indices, batches, quads, from, std::min(_height, from + rows));
            }
        }
    });
}

void SoftwareRasterizer::DrawBand(std::span<const DrawVertex> vertices,
                                  std::span<const uint32_t> indices,
                                  std::span<const RasterBatch> batches,
                                  std::span<const DrawQuad> quads, int rowFrom, int rowTo) const {
    const float h = static_cast<float>(_height);
    // Rows [rowFrom, rowTo) hold the y-up band (h - rowTo, h - rowFrom]; a little slack keeps the
    // quick test below from dropping a triangle whose rounding would still reach the band.
    const float bandLow = h - static_cast<float>(rowTo) - 1.0f;
    const float bandHigh = h - static_cast<float>(rowFrom) + 1.0f;
    const size_t vertexCount = vertices.size();
    for (const RasterBatch& batch : batches) {
        Clip clip{std::clamp(batch.x0, 0, _width), std::clamp(batch.y0, rowFrom, rowTo),
                  std::clamp(batch.x1, 0, _width), std::clamp(batch.y1, rowFrom, rowTo)};
        if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
        if (batch.pictures) {
            if (batch.first > quads.size()) continue;
            const size_t end = std::min<size_t>(quads.size(), size_t{batch.first} + batch.count);
            for (size_t i = batch.first; i < end; ++i) {
                const DrawQuad& q = quads[i];
                const float ys[3] = {q.bottomLeft.y, q.bottomRight.y, q.topLeft.y};
                const float top = q.bottomRight.y + q.topLeft.y - q.bottomLeft.y;
                const float lo = std::min({ys[0], ys[1], ys[2], top});
                const float hi = std::max({ys[0], ys[1], ys[2], top});
                if (hi < bandLow || lo > bandHigh) continue;
                Quad(q, clip);
            }
            continue;
        }
        if (batch.first > indices.size()) continue;
        const auto range = indices.subspan(
            batch.first, std::min<size_t>(batch.count, indices.size() - batch.first));
        for (size_t i = 0; i + 2 < range.size(); i += 3) {
            const uint32_t ia = range[i], ib = range[i + 1], ic = range[i + 2];
            if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
            const DrawVertex& a = vertices[ia];
            const DrawVertex& b = vertices[ib];
            const DrawVertex& c = vertices[ic];
            // Wholly transparent triangles (the outer side of soft edges is half of them) cost
            // nothing.
            if ((a.color.a | b.color.a | c.color.a) == 0) continue;
            const float lo = std::min({a.position.y, b.position.y, c.position.y});
            const float hi = std::max({a.position.y, b.position.y, c.position.y});
            if (hi < bandLow || lo > bandHigh) continue;
            Triangle(a, b, c, clip);
        }
    }
}

void SoftwareRasterizer::Triangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc,
                                  const Clip& clip) const {
    const float h = static_cast<float>(_height);
    const ScreenPoint a{va.position.x, h - va.position.y};
    const ScreenPoint b{vb.position.x, h - vb.position.y};
    const ScreenPoint c{vc.position.x, h - vc.position.y};
    const ScreenPoint* v0 = &a;
    const ScreenPoint* v1 = &b;
    const ScreenPoint* v2 = &c;
    if (v1->y < v0->y) std::swap(v0, v1);
    if (v2->y < v1->y) std::swap(v1, v2);
    if (v1->y < v0->y) std::swap(v0, v1);
    if (!std::isfinite(v0->y) || !std::isfinite(v2->y)) return;

    const int yStart = std::max(clip.y0, CeilToInt(v0->y - 0.5f));
    const int yEnd = std::min(clip.y1, CeilToInt(v2->y - 0.5f));
    if (yStart >= yEnd) return;

    const Rgba8 ca = va.color, cb = vb.color, cc = vc.color;
    const bool uniform = SameColor(ca, cb) && SameColor(ca, cc);
    // Soft edges: one colour, alpha fading. Only alpha is interpolated.
    const bool flatRgb = uniform || (ca.r == cb.r && ca.r == cc.r && ca.g == cb.g && ca.g == cc.g &&
                                     ca.b == cb.b && ca.b == cc.b);
    ColourPlane plane;
    if (!MakeColourPlane(a, b, c, ca, cb, cc, uniform, plane)) return;
    const uint32_t solid = 0xFF000000u | (static_cast<uint32_t>(ca.r) << 16) |
                           (static_cast<uint32_t>(ca.g) << 8) | ca.b;
    // Colour the same all along a row: stepping by zero changes nothing, so one value per row
    // is the very value every pixel would get.
    const bool rowFlat =
        plane.dx[0] == 0.0f && plane.dx[1] == 0.0f && plane.dx[2] == 0.0f && plane.dx[3] == 0.0f;
    // Alpha 255 at every corner is 255 everywhere inside: the blend is a plain write.
    const bool opaque = ca.a == 255 && cb.a == 255 && cc.a == 255;

    const Edge long02(v0->x, v0->y, v2->x, v2->y);
    const Edge upper01(v0->x, v0->y, v1->x, v1->y);
    const Edge lower12(v1->x, v1->y, v2->x, v2->y);
    for (int y = yStart; y < yEnd; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float left = long02.At(yc);
        float right = yc < v1->y ? upper01.At(yc) : lower12.At(yc);
        if (left > right) std::swap(left, right);
        const int x0 = std::max(clip.x0, CeilToInt(left - 0.5f));
        const int x1 = std::min(clip.x1, CeilToInt(right - 0.5f));
        if (x0 >= x1) continue;
        uint32_t* __restrict row = _pixels + static_cast<ptrdiff_t>(y) * _pitch;
        if (uniform) {
            if (ca.a == 255) {
                std::fill(row + x0, row + x1, solid);
            } else {
                FillBlend(row, x0, x1, ca);
            }
            continue;
        }
        const float fx = static_cast<float>(x0) + 0.5f - a.x, fy = yc - a.y;
        if (rowFlat) {
            // Vertical gradients (the sky, bars, buttons): one colour per row, filled as a span.
            FlatSpan(row, x0, x1, plane, fx, fy);
        } else if (opaque) {
            OpaqueGradientSpan(row, x0, x1, plane, fx, fy);
        } else if (flatRgb) {
            AlphaRampSpan(row, x0, x1, ca, plane, fx, fy);
        } else {
            BlendedGradientSpan(row, x0, x1, plane, fx, fy);
        }
    }
}

void SoftwareRasterizer::Quad(const DrawQuad& q, const Clip& clip) const {
    if (!q.page || q.w == 0 || q.h == 0) return;
    const PicturePage& page = *q.page;
    if (q.x + q.w > page.width() || q.y + q.h > page.height()) return;
    const int pitch = page.width();
    const uint32_t* cell = page.pixels() + static_cast<ptrdiff_t>(q.y) * pitch + q.x;
    const int w = q.w, h = q.h;
    const Tint tint(q.tint);
    const float height = static_cast<float>(_height);
    // Rows down: the cell's top-left corner and the screen step of one texel along u and v.
    const float ox = q.topLeft.x, oy = height - q.topLeft.y;
    const float ux = (q.bottomRight.x - q.bottomLeft.x) / static_cast<float>(w);
    const float uy = (q.bottomLeft.y - q.bottomRight.y) / static_cast<float>(w);
    const float vx = (q.bottomLeft.x - q.topLeft.x) / static_cast<float>(h);
    const float vy = (q.topLeft.y - q.bottomLeft.y) / static_cast<float>(h);
    if (!std::isfinite(ox) || !std::isfinite(oy)) return;

    if (ux == 1.0f && uy == 0.0f && vx == 0.0f && vy == 1.0f && ox == std::floor(ox) &&
        oy == std::floor(oy) && std::abs(ox) < 1e7f && std::abs(oy) < 1e7f) {
        // Texel for texel.
        const int tx = static_cast<int>(ox), ty = static_cast<int>(oy);
        const int x0 = std::max(clip.x0, tx), x1 = std::min(clip.x1, tx + w);
        const int y0 = std::max(clip.y0, ty), y1 = std::min(clip.y1, ty + h);
        if (x0 >= x1) return;
        for (int y = y0; y < y1; ++y) {
            CopyOver(_pixels + static_cast<ptrdiff_t>(y) * _pitch + x0,
                     cell + static_cast<ptrdiff_t>(y - ty) * pitch + (x0 - tx), x1 - x0, tint);
        }
        return;
    }

    const float det = ux * vy - uy * vx;
    if (!(std::abs(det) > 1e-8f)) return;
    const float inv = 1.0f / det;
    const float ex = ox + ux * static_cast<float>(w), ey = oy + uy * static_cast<float>(w);
    const float fx = ox + vx * static_cast<float>(h), fy = oy + vy * static_cast<float>(h);
    const float gx = ex + vx * static_cast<float>(h), gy = ey + vy * static_cast<float>(h);
    const int x0 = std::max(clip.x0, CeilToInt(std::min({ox, ex, fx, gx}) - 0.5f));
    const int x1 = std::min(clip.x1, CeilToInt(std::max({ox, ex, fx, gx}) - 0.5f));
    const int y0 = std::max(clip.y0, CeilToInt(std::min({oy, ey, fy, gy}) - 0.5f));
    const int y1 = std::min(clip.y1, CeilToInt(std::max({oy, ey, fy, gy}) - 0.5f));
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float du = vy * inv, dv = -uy * inv;
    for (int y = y0; y < y1; ++y) {
        uint32_t* __restrict row = _pixels + static_cast<ptrdiff_t>(y) * _pitch;
        const float dx = static_cast<float>(x0) + 0.5f - ox;
        const float dy = static_cast<float>(y) + 0.5f - oy;
        float u = (dx * vy - dy * vx) * inv;
        float v = (ux * dy - uy * dx) * inv;
        for (int x = x0; x < x1; ++x, u += du, v += dv) {
            if (u < 0.0f || v < 0.0f || u >= fw || v >= fh) continue;
            const uint32_t s = Bilinear(cell, pitch, w, h, u, v);
            if (s != 0) row[x] = Over(row[x], tint.Apply(s));
        }
    }
}

}  // namespace engine
