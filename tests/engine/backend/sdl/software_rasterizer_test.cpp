#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/software_rasterizer.h"

namespace engine {
namespace {

class SoftwareRasterizerTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    SoftwareRasterizerTest() : pixels(kSize * kSize, 0xFF000000u) {
        raster.SetTarget(pixels.data(), kSize, kSize, kSize);
    }
    // Rows down, as stored.
    uint32_t At(int x, int row) const { return pixels[static_cast<size_t>(row * kSize + x)]; }
    int Red(int x, int row) const { return static_cast<int>((At(x, row) >> 16) & 255u); }

    std::vector<uint32_t> pixels;
    SoftwareRasterizer raster;
};

TEST_F(SoftwareRasterizerTest, TrianglesSharingEdgesCoverEveryPixelOnce) {
    // A fan round an off-grid centre, half-transparent white on black: a pixel blended twice
    // would be brighter, one left out would stay black.
    const Rgba8 half{255, 255, 255, 128};
    const std::vector<DrawVertex> v = {{{32.3f, 31.7f}, half},
                                       {{4.2f, 4.9f}, half},
                                       {{60.1f, 3.3f}, half},
                                       {{59.4f, 60.6f}, half},
                                       {{3.7f, 58.8f}, half}};
    const std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    raster.DrawTriangles(v, idx);
    for (int row = 12; row < 52; ++row) {
        for (int x = 12; x < 52; ++x) ASSERT_EQ(Red(x, row), 128) << x << "," << row;
    }
    EXPECT_EQ(Red(1, 1), 0);
}

TEST_F(SoftwareRasterizerTest, ClipAndFlipAreHonoured) {
    const Rgba8 red{255, 0, 0, 255};
    // The bottom half of the picture in y-up terms is rows 32..63.
    const std::vector<DrawVertex> v = {
        {{0, 0}, red}, {{64, 0}, red}, {{64, 32}, red}, {{0, 32}, red}};
    const std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3};
    raster.SetClip(0, 0, 16, kSize);
    raster.DrawTriangles(v, idx);
    EXPECT_EQ(Red(8, 40), 255);
    EXPECT_EQ(Red(8, 20), 0);   // top half untouched
    EXPECT_EQ(Red(20, 40), 0);  // clipped away
}

TEST_F(SoftwareRasterizerTest, BadIndicesAndDegenerateTrianglesAreSkipped) {
    const Rgba8 red{255, 0, 0, 255};
    const std::vector<DrawVertex> v = {{{0, 0}, red}, {{10, 10}, red}, {{20, 20}, red}};
    const std::vector<uint32_t> idx = {0, 1, 2, 0, 1, 99};
    raster.DrawTriangles(v, idx);
    for (const uint32_t p : pixels) ASSERT_EQ(p, 0xFF000000u);
}

// Every kind of triangle the rasterizer tells apart: opaque and translucent flat fills, soft
// edges (flat colour, fading alpha), full gradients, shapes across band boundaries and off the
// picture, under clips that begin and end inside a band.
DrawList BusyList(float w, float h) {
    DrawList dl;
    dl.RectGradient({0, 0, w, h}, Color::Hex(0x3070C0), Color::Hex(0xF0E0A0));
    for (int i = 0; i < 40; ++i) {
        const float fx = static_cast<float>((i * 37) % 101) / 100.0f;
        const float fy = static_cast<float>((i * 53) % 97) / 96.0f;
        const glm::vec2 p{fx * w, fy * h};
        dl.Circle(p, 3.0f + static_cast<float>(i % 9) * 4.3f,
                  Color::Hex(0xE05030, 0.35f + 0.015f * i));
        dl.RoundRect({p.x - 20.0f, p.y - 7.5f, 41.3f, 15.2f}, 6.0f, Color::Hex(0x208040));
        dl.CircleGradient(p + glm::vec2(9.7f, -4.1f), 11.0f, Color::Hex(0xFFFFFF, 0.9f),
                          Color::Hex(0x0000FF, 0.1f));
        dl.Ring(p, 17.0f, 2.5f, Color::Hex(0x101010, 0.6f));
    }
    {
        DrawList::ClipScope clip(dl, {w * 0.2f, h * 0.31f, w * 0.5f, h * 0.37f});
        dl.Capsule({-30.0f, h * 0.2f}, {w + 30.0f, h * 0.8f}, 9.0f, Color::Hex(0xFFD000, 0.8f));
        dl.Star({w * 0.45f, h * 0.5f}, 40.0f, 18.0f, 5, Color::Hex(0xFFFFFF, 0.7f), 0.3f);
    }
    dl.BlobShadow({w * 0.5f, h * 0.1f}, {w * 0.6f, 14.0f}, Color::Hex(0x000000, 0.5f));
    dl.Line({0.0f, h}, {w, 0.0f}, 1.3f, Color::Hex(0x00FFFF, 0.5f));
    return dl;
}

std::vector<uint32_t> Draw(const DrawList& dl, int w, int h, int bands) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFF000000u);
    SoftwareRasterizer raster(bands);
    raster.SetTarget(pixels.data(), w, h, w);
    std::vector<RasterBatch> batches;
    for (const DrawCommand& cmd : dl.Commands()) {
        RasterBatch b{0, 0, w, h, cmd.first, cmd.count};
        if (cmd.clipped) {
            b.x0 = static_cast<int>(cmd.clip.min().x);
            b.x1 = static_cast<int>(cmd.clip.max().x);
            b.y0 = h - static_cast<int>(cmd.clip.max().y);
            b.y1 = h - static_cast<int>(cmd.clip.min().y);
        }
        batches.push_back(b);
    }
    raster.DrawBatches(dl.vertices(), dl.indices(), batches);
    return pixels;
}

TEST(SoftwareRasterizerBandsTest, TheSamePictureByteForByteOnOneThreadAndOnMany) {
    struct Case {
        int width, height;
    };
    // Heights that bands divide unevenly, a band count above the row count, a wide picture.
    const Case cases[] = {{96, 160}, {61, 7}, {200, 37}};
    for (const Case& c : cases) {
        const DrawList dl = BusyList(static_cast<float>(c.width), static_cast<float>(c.height));
        const std::vector<uint32_t> one = Draw(dl, c.width, c.height, 1);
        // A picture of one colour would match whatever the bands did.
        ASSERT_GT(std::set<uint32_t>(one.begin(), one.end()).size(), 50u) << c.width;
        for (const int bands : {2, 3, 8, 13}) {
            EXPECT_EQ(Draw(dl, c.width, c.height, bands), one)
                << c.width << "x" << c.height << " in " << bands << " bands";
        }
    }
}

TEST(SoftwareRasterizerBandsTest, SoftEdgesAndGradientsBlendAsTheyShould) {
    constexpr int kW = 40, kH = 20;
    std::vector<uint32_t> pixels(kW * kH, 0xFF000000u);
    SoftwareRasterizer raster(4);
    raster.SetTarget(pixels.data(), kW, kH, kW);
    // A quad whose alpha runs 0 -> 255 left to right in white over black: red equals alpha.
    const Rgba8 clear{255, 255, 255, 0}, solid{255, 255, 255, 255};
    const std::vector<DrawVertex> v = {
        {{0, 0}, clear}, {{40, 0}, solid}, {{40, 20}, solid}, {{0, 20}, clear}};
    raster.DrawTriangles(v, std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    auto red = [&](int x, int row) {
        return static_cast<int>((pixels[row * kW + x] >> 16) & 255u);
    };
    for (int row = 0; row < kH; ++row) {
        EXPECT_NEAR(red(0, row), 3, 1) << row;
        EXPECT_NEAR(red(20, row), 131, 1) << row;
        EXPECT_NEAR(red(39, row), 252, 1) << row;
        for (int x = 1; x < kW; ++x) ASSERT_GE(red(x, row), red(x - 1, row)) << x << "," << row;
    }
    // A translucent flat fill over that: half of each.
    const Rgba8 halfBlue{0, 0, 255, 128};
    const std::vector<DrawVertex> q = {
        {{0, 0}, halfBlue}, {{40, 0}, halfBlue}, {{40, 20}, halfBlue}, {{0, 20}, halfBlue}};
    raster.DrawTriangles(q, std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    EXPECT_NEAR(red(20, 10), 131 * 127 / 255, 1);
    EXPECT_NEAR(static_cast<int>(pixels[10 * kW + 20] & 255u), (255 * 128 + 131 * 127) / 255, 1);
    EXPECT_EQ(pixels[10 * kW + 20] >> 24, 255u);
}

}  // namespace
}  // namespace engine
