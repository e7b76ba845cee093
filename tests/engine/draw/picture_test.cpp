#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/picture_cache.h"
#include "engine/draw/software_rasterizer.h"

namespace engine {
namespace {

constexpr int kSize = 48;

uint32_t Div255(uint32_t x) { return (x + 128u + ((x + 128u) >> 8)) >> 8; }

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 255u); }

// A background that differs from pixel to pixel, so a blend that reads the wrong pixel shows.
std::vector<uint32_t> Background() {
    std::vector<uint32_t> pixels(kSize * kSize);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t v = static_cast<uint32_t>(i * 2654435761u);
        pixels[i] = 0xFF000000u | (v & 0x00FFFFFFu);
    }
    return pixels;
}

// Draws every command of a list (shapes and pictures) in order, as the backends do.
void Render(const DrawList& list, std::vector<uint32_t>& pixels) {
    SoftwareRasterizer raster;
    raster.SetTarget(pixels.data(), kSize, kSize, kSize);
    std::vector<RasterBatch> batches;
    for (const DrawCommand& cmd : list.Commands()) {
        RasterBatch b{0, 0, kSize, kSize, cmd.first, cmd.count};
        b.pictures = cmd.kind == DrawCommandKind::Pictures;
        if (cmd.kind != DrawCommandKind::Text) batches.push_back(b);
    }
    raster.DrawBatches(list.vertices(), list.indices(), batches, list.quads());
}

void PaintLook(DrawList& dl) {
    dl.Circle({0.0f, 0.0f}, 9.0f, Color{0.9f, 0.2f, 0.1f, 1.0f});
    dl.Ring({0.0f, 0.0f}, 12.0f, 3.0f, Color{0.1f, 0.3f, 0.9f, 0.6f});
    dl.Rect(Box(-4.0f, -2.0f, 8.0f, 4.0f), Color::White(0.5f));
}

int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            largest = std::max(largest, std::abs(Channel(a[i], shift) - Channel(b[i], shift)));
        }
    }
    return largest;
}

TEST(PictureTest, APictureLooksLikeItsShapesDrawnStraightOntoTheScreen) {
    // Blending is associative: shapes composed onto transparent texels and then onto the screen
    // give the screen the shapes would, but for the rounding of the texels to bytes.
    PictureCache cache(128, 128);
    cache.BeginFrame();
    const Picture* picture =
        cache.Paint(1, Box::MinMax({-13.0f, -13.0f}, {13.0f, 13.0f}), PaintLook);
    ASSERT_NE(picture, nullptr);

    std::vector<uint32_t> direct = Background(), pictured = Background();
    DrawList shapes;
    {
        DrawList::TransformScope at(shapes, Affine2::Translate({24.0f, 23.0f}));
        PaintLook(shapes);
    }
    Render(shapes, direct);
    DrawList quad;
    quad.DrawPicture(*picture, {24.0f, 23.0f});
    ASSERT_EQ(quad.quads().size(), 1u);
    Render(quad, pictured);
    EXPECT_LE(LargestDifference(direct, pictured), 2);
    EXPECT_GT(LargestDifference(direct, Background()), 100);  // the look was drawn at all
}

TEST(PictureTest, TexelsArePremultipliedAndTheTintIsExactAtItsEnds) {
    // A page of texels of every alpha (colour never above alpha, as premultiplied texels are),
    // and a last row of opaque ones, which cover the pixels four at a time.
    PicturePage page(16, 5);
    for (int i = 0; i < 80; ++i) {
        const uint32_t a = i < 64 ? static_cast<uint32_t>(i * 37 % 256) : 255u;
        const uint32_t r = a * (i % 5) / 4, g = a * (i % 3) / 2, b = a * (i % 7) / 6;
        page.pixels()[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    struct Case {
        uint8_t alpha;
        int width;  // odd widths run the four-at-a-time loop and its tail
    };
    for (const Case c : {Case{255, 9}, Case{255, 16}, Case{0, 13}, Case{90, 7}, Case{90, 16}}) {
        std::vector<uint32_t> pixels = Background();
        const std::vector<uint32_t> before = pixels;
        DrawQuad q;
        q.page = &page;
        q.w = static_cast<uint16_t>(c.width);
        q.h = 5;
        q.bottomLeft = {3.0f, 9.0f};
        q.bottomRight = {3.0f + static_cast<float>(c.width), 9.0f};
        q.topLeft = {3.0f, 14.0f};
        q.tint[3] = c.alpha;
        SoftwareRasterizer raster;
        raster.SetTarget(pixels.data(), kSize, kSize, kSize);
        const RasterBatch batch{0, 0, kSize, kSize, 0, 1, true};
        raster.DrawBatches({}, {}, std::span(&batch, 1), std::span(&q, 1));
        for (int row = 0; row < 5; ++row) {
            for (int x = 0; x < c.width; ++x) {
                const size_t at = static_cast<size_t>((kSize - 14 + row) * kSize + 3 + x);
                const uint32_t t = page.pixels()[row * 16 + x], d = before[at];
                uint32_t want = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const uint32_t tint = shift == 24 ? c.alpha : Div255(255u * c.alpha);
                    const uint32_t s = Div255(((t >> shift) & 255u) * tint);
                    const uint32_t sa = Div255((t >> 24) * c.alpha);
                    const uint32_t v =
                        std::min(255u, s + Div255(((d >> shift) & 255u) * (255u - sa)));
                    want |= v << shift;
                }
                if (c.alpha == 0) want = d;
                ASSERT_EQ(pixels[at], want)
                    << int{c.alpha} << " " << c.width << " " << x << "," << row;
            }
        }
    }
}

TEST(PictureTest, TranslucentSpansBlendEveryPixelByTheSameFormula) {
    // One colour at one alpha over spans of every width up to nine: the four-wide loop and the
    // pixel-by-pixel tail must give the same bytes.
    const Rgba8 c{200, 90, 30, 77};
    for (int width = 1; width <= 9; ++width) {
        std::vector<uint32_t> pixels = Background();
        const std::vector<uint32_t> before = pixels;
        const float x0 = 5.0f, x1 = 5.0f + static_cast<float>(width);
        const std::vector<DrawVertex> v = {
            {{x0, 2.0f}, c}, {{x1, 2.0f}, c}, {{x1, 3.0f}, c}, {{x0, 3.0f}, c}};
        const std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3};
        SoftwareRasterizer raster;
        raster.SetTarget(pixels.data(), kSize, kSize, kSize);
        raster.DrawTriangles(v, idx);
        for (int x = 5; x < 5 + width; ++x) {
            const size_t at = static_cast<size_t>((kSize - 3) * kSize + x);
            const uint32_t d = before[at], ia = 255u - c.a;
            const uint32_t want = ((c.a + Div255((d >> 24) * ia)) << 24) |
                                  (Div255(c.r * c.a + ((d >> 16) & 255u) * ia) << 16) |
                                  (Div255(c.g * c.a + ((d >> 8) & 255u) * ia) << 8) |
                                  Div255(c.b * c.a + (d & 255u) * ia);
            ASSERT_EQ(pixels[at], want) << width << " " << x;
        }
        EXPECT_EQ(pixels[static_cast<size_t>((kSize - 3) * kSize + 5 + width)],
                  before[static_cast<size_t>((kSize - 3) * kSize + 5 + width)]);
    }
}

TEST(PictureTest, ATurnedPictureTurnsCounterClockwise) {
    // Red on the left, blue on the right; a quarter turn brings the right side up.
    PictureCache cache(64, 64);
    cache.BeginFrame();
    const Picture* picture =
        cache.Paint(7, Box::MinMax({-8.0f, -8.0f}, {8.0f, 8.0f}), [](DrawList& dl) {
            dl.Rect(Box(-8.0f, -8.0f, 8.0f, 16.0f), Color{1, 0, 0, 1});
            dl.Rect(Box(0.0f, -8.0f, 8.0f, 16.0f), Color{0, 0, 1, 1});
        });
    ASSERT_NE(picture, nullptr);
    std::vector<uint32_t> pixels(kSize * kSize, 0xFF000000u);
    DrawList dl;
    dl.DrawPicture(*picture, {24.0f, 24.0f}, std::numbers::pi_v<float> * 0.5f);
    Render(dl, pixels);
    auto at = [&](int x, int yUp) {
        return pixels[static_cast<size_t>((kSize - 1 - yUp) * kSize + x)];
    };
    EXPECT_EQ(Channel(at(24, 29), 0), 255);  // above the centre: blue
    EXPECT_EQ(Channel(at(24, 29), 16), 0);
    EXPECT_EQ(Channel(at(24, 18), 16), 255);  // below: red
    EXPECT_EQ(at(24, 40), 0xFF000000u);       // outside the picture: untouched
}

TEST(PictureCacheTest, PagesTakeTurnsKeepingTheLooksInUse) {
    // 30 x 30 looks take 32 x 32 cells with their border: four to a 64 x 64 page.
    PictureCache cache(64, 64);
    const Box bounds = Box::MinMax({-15.0f, -15.0f}, {15.0f, 15.0f});
    auto paint = [&](uint64_t key) {
        return cache.Paint(key, bounds, [key](DrawList& dl) {
            dl.Rect(Box(-15.0f, -15.0f, 30.0f, 30.0f),
                    Color{0.1f * static_cast<float>(key), 0, 0, 1});
        });
    };
    cache.BeginFrame();
    for (uint64_t key = 1; key <= 5; ++key) ASSERT_NE(paint(key), nullptr);
    EXPECT_EQ(cache.pageCount(), 2u);  // the fifth opened the second page
    cache.BeginFrame();
    const Picture* one = cache.Find(1);
    ASSERT_NE(one, nullptr);  // copied to the current page, its texels with it
    EXPECT_EQ(cache.copied(), 1u);
    const uint32_t texel =
        one->page->pixels()[static_cast<size_t>((one->y + 16) * 64 + one->x + 16)];
    EXPECT_EQ(Channel(texel, 16), 26);
    EXPECT_EQ(texel >> 24, 255u);
    ASSERT_NE(paint(6), nullptr);
    ASSERT_NE(paint(7), nullptr);  // the second page is full: 5, 1, 6, 7
    ASSERT_NE(paint(8), nullptr);  // the first page is wiped and holds 8
    EXPECT_EQ(cache.pageCount(), 2u);
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_EQ(cache.Find(4), nullptr);
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_LE(cache.bytes(), 2u * 64u * 64u * 4u);

    // A second turn in one frame cannot wipe a page this frame has drawn from: a third opens,
    // and the next frame starts over.
    for (uint64_t key = 10; key < 16; ++key) ASSERT_NE(paint(key), nullptr);
    EXPECT_EQ(cache.pageCount(), 3u);
    cache.BeginFrame();
    EXPECT_EQ(cache.pictureCount(), 0u);
    EXPECT_EQ(cache.pageCount(), 2u);
    // A look larger than a page is refused, not cut.
    EXPECT_EQ(cache.Paint(99, Box::MinMax({-40.0f, -40.0f}, {40.0f, 40.0f}), PaintLook), nullptr);
}

}  // namespace
}  // namespace engine
