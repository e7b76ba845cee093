#include <gtest/gtest.h>

#include <cstdint>

#include "engine/draw/color.h"

namespace engine {
namespace {

TEST(ColorTest, BytesRoundToTheNearestStepAndClamp) {
    struct Case {
        float value;
        uint8_t byte;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {-0.5f, 0},
        {2.0f, 255},
        {0.5f, 128},  // 127.5: halves round up
        {1.5f / 255.0f, 2},
        // Just under half a step: adding 0.5 in float rounded this one up to a whole 1.
        {0.0019607842f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((Color{c.value, c.value, c.value, c.value}).ToRgba8(),
                  (Rgba8{c.byte, c.byte, c.byte, c.byte}))
            << "value " << c.value;
    }
}

TEST(ColorTest, DesignerHexComesBackAsTheSameBytes) {
    for (uint32_t v = 0; v < 256; ++v) {
        const Rgba8 bytes = Color::Hex((v << 16) | ((255 - v) << 8) | (v ^ 0x5A)).ToRgba8();
        EXPECT_EQ(bytes, (Rgba8{static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v),
                                static_cast<uint8_t>(v ^ 0x5A), 255}))
            << "byte " << v;
    }
}

}  // namespace
}  // namespace engine
