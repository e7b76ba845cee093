#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/software_rasterizer.h"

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

}  // namespace
}  // namespace engine
