/*
 * Round-trips pictures through EncodePng and SDL_image's decoder to check that no texel changes.
 * Texel gives the expected value for a position, so the same function fills the source buffer and
 * later judges the decoded surface, and no reference picture is stored. The second test feeds the
 * encoder a null pointer, bad dimensions and too short a pitch, and expects an empty string for
 * each.
 */
#include "engine/backend/sdl/png_encoder.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <SDL_image.h>

namespace engine {
namespace {

// ARGB8888 values that every filter has something to do with: gradients, noise, see-through
// texels and a flat run.
uint32_t Texel(int x, int y) {
    const auto r = static_cast<uint32_t>((x * 37) & 255);
    const auto g = static_cast<uint32_t>((y * 53) & 255);
    const auto b = static_cast<uint32_t>((x * y * 7 + 11) & 255);
    const uint32_t a = (x + y) % 5 == 0 ? 0u : (x % 3 == 0 ? 128u : 255u);
    // Every fourth row, starting with row 3, drops the values worked out above and is one opaque
    // colour from end to end.
    if (y % 4 == 3) return 0xFF204060u;
    return a << 24 | r << 16 | g << 8 | b;
}

TEST(PngEncoderTest, APictureDecodesToTheSameTexels) {
    struct Case {
        int width, height, padding;  // padding: bytes past each row, as a surface may have
    };
    const Case cases[] = {{1, 1, 0}, {7, 5, 0}, {64, 33, 12}, {540, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const int pitch = c.width * 4 + c.padding;
        // The padding keeps the 0xAB filler, since the loop writes only width * 4 bytes a row. At
        // 64 wide with 12 bytes of padding the pitch is 268, so an encoder that stepped by 256
        // would read filler as texels and shift each later row.
        std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(c.height),
                                    0xAB);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const uint32_t texel = Texel(x, y);
                std::memcpy(pixels.data() + static_cast<size_t>(y * pitch + x * 4), &texel, 4);
            }
        }
        const std::string png = EncodePng(pixels.data(), c.width, c.height, pitch);
        ASSERT_FALSE(png.empty());
        SDL_RWops* in = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
        SDL_Surface* loaded = IMG_LoadPNG_RW(in);
        // IMG_LoadPNG_RW leaves the stream open, so it is closed here, before the assertion can
        // leave the test.
        SDL_RWclose(in);
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(argb, nullptr);
        EXPECT_EQ(argb->w, c.width);
        EXPECT_EQ(argb->h, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                uint32_t texel = 0;
                std::memcpy(&texel,
                            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch + x * 4, 4);
                // Colour must survive even where alpha is 0: Texel(0, 0) is 0x0000000B and has to
                // come back with its blue of 11. Mismatches are counted so that a broken picture
                // gives one failure, not thousands.
                if (texel != Texel(x, y)) ++wrong;
            }
        }
        SDL_FreeSurface(argb);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngEncoderTest, WhatIsNoPictureEncodesToNothing) {
    const std::vector<uint8_t> pixels(64, 0);
    EXPECT_TRUE(EncodePng(nullptr, 2, 2, 8).empty());
    EXPECT_TRUE(EncodePng(pixels.data(), 0, 2, 8).empty());
    EXPECT_TRUE(EncodePng(pixels.data(), 2, -1, 8).empty());
    // Four texels need 16 bytes a row and the pitch is 8.
    EXPECT_TRUE(EncodePng(pixels.data(), 4, 2, 8).empty()) << "rows shorter than the width";
}

}  // namespace
}  // namespace engine
