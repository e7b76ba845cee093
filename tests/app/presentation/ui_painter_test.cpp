/*
 * Paints hand-made UI draw items into an offscreen picture and checks the result by pixel and by
 * the painter's counters. A test fills the shared item list, calls Paint, which runs the items
 * through the painter into a draw list and renders that, and only then reads pixels or stats.
 * Coordinates have y growing upwards, for the items and for the pixels read back. No scene or
 * canvas is involved, so a failure points at the painter or the renderer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/presentation/ui_painter.h"
#include "content/palette.h"
#include "content/sprites.h"
#include "engine/backend/sdl/offscreen_renderer.h"

namespace {

using engine::Rgba8;
using engine::UIDrawItem;

constexpr int kSize = 400;
constexpr engine::Color kBackground = engine::Color::Hex(0x000000);

// Corners run from the minimum up the left side and round: min {20, 20} with size {100, 100} gives
// (20,20), (20,120), (120,120), (120,20).
UIDrawItem ImageAt(glm::vec2 min, glm::vec2 size, glm::vec4 color, std::string_view sprite = {}) {
    UIDrawItem item;
    item.kind = engine::UIDrawKind::Image;
    item.corners = {min, min + glm::vec2(0, size.y), min + size, min + glm::vec2(size.x, 0)};
    item.color = color;
    item.sprite = sprite;
    return item;
}

// Sums the red, green and blue differences, so it ranges from 0 to 765; alpha is left out.
int Distance(Rgba8 a, Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class UIPainterTest : public ::testing::Test {
protected:
    UIPainterTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Content::RegisterSprites();
    }

    // Starts from a new draw list and a cleared frame, but keeps the items, so a test that paints
    // more than once must clear them itself.
    void Paint() {
        engine::DrawList dl;
        painter.PaintItems(dl, items, glm::vec2(kSize));
        out.BeginFrame(kBackground);
        out.Render(dl);
    }
    Rgba8 At(int x, int y) { return out.PixelAt(x, y); }

    std::vector<UIDrawItem> items;
    UIPainter painter;
    engine::OffscreenRenderer out{kSize, kSize};
};

TEST_F(UIPainterTest, SpritesByNameAndUnknownNamesAsPanels) {
    items.push_back(ImageAt({20, 20}, {100, 100}, glm::vec4(1.0f), "coin"));
    items.push_back(ImageAt({200, 20}, {100, 100}, {0.2f, 0.4f, 0.9f, 1.0f}, "no_such_sprite"));
    items.push_back(ImageAt({20, 200}, {100, 100}, {0.2f, 0.4f, 0.9f, 0.0f}));  // invisible
    Paint();
    EXPECT_EQ(painter.stats().sprites, 1);
    // Three items went in; the one with zero alpha is not counted, and the unknown name still
    // counts as an image though not as a sprite.
    EXPECT_EQ(painter.stats().images, 2);
    EXPECT_LT(Distance(At(50, 72), Content::Palette::Gold.ToRgba8()), 40);
    // The item's colour in bytes: 0.2, 0.4 and 0.9 times 255 give 51, 102 and 230.
    EXPECT_LT(Distance(At(250, 70), Rgba8{51, 102, 230, 255}), 60);
    EXPECT_EQ(Distance(At(70, 250), kBackground.ToRgba8()), 0);
}

TEST_F(UIPainterTest, PanelsHaveRoundedCorners) {
    items.push_back(ImageAt({100, 100}, {200, 200}, {1, 1, 1, 1}));
    Paint();
    EXPECT_GT(At(200, 200).r, 200);
    // The very corner is cut off by the rounding; a little way in along the edge is filled.
    EXPECT_LT(At(101, 298).r, 100);
    // Three pixels below the top edge at 300, midway along it, where the rounding does not reach.
    EXPECT_GT(At(200, 297).r, 150);
}

TEST_F(UIPainterTest, ClipRectsCutItems) {
    UIDrawItem item = ImageAt({0, 100}, {400, 100}, {1, 1, 1, 1});
    item.clipped = true;
    item.clipRect = engine::Rect{{0, 0}, {200, 400}};
    items.push_back(item);
    Paint();
    EXPECT_GT(At(150, 150).r, 150);
    // Inside the item, which spans x from 0 to 400, but past the clip's right edge at 200.
    EXPECT_EQ(Distance(At(250, 150), kBackground.ToRgba8()), 0);
}

TEST_F(UIPainterTest, RadialFillCoversItsShareOfTheTurn) {
    UIDrawItem item = ImageAt({100, 100}, {200, 200}, {1, 1, 1, 1});
    item.imageType = engine::ImageType::Filled;
    item.fillMethod = engine::FillMethod::Radial360;
    item.fillOrigin = 2;  // top
    item.fillClockwise = true;
    // A quarter of 360 degrees is 90, clockwise from the top. The four samples lie 50 pixels from
    // the centre on both axes, one in each quarter.
    item.fillAmount = 0.25f;
    items.push_back(item);
    Paint();
    EXPECT_EQ(painter.stats().fills, 1);
    EXPECT_GT(At(250, 250).r, 150);  // top right quarter: filled
    EXPECT_EQ(Distance(At(150, 250), kBackground.ToRgba8()), 0);
    EXPECT_EQ(Distance(At(150, 150), kBackground.ToRgba8()), 0);
    EXPECT_EQ(Distance(At(250, 150), kBackground.ToRgba8()), 0);
}

TEST_F(UIPainterTest, TextIsDrawnWhereItsAlignmentSays) {
    struct Case {
        engine::TextAnchor anchor;
        bool inLeftHalf;
        bool inTopHalf;
    };
    const Case cases[] = {{engine::TextAnchor::UpperLeft, true, true},
                          {engine::TextAnchor::LowerRight, false, false},
                          {engine::TextAnchor::MiddleLeft, true, true}};
    for (const Case& c : cases) {
        items.clear();
        UIDrawItem text;
        text.kind = engine::UIDrawKind::Text;
        // The box is the whole picture, so only the alignment decides which half the letters fall
        // in.
        text.corners = {glm::vec2(0, 0), glm::vec2(0, kSize), glm::vec2(kSize, kSize),
                        glm::vec2(kSize, 0)};
        text.color = glm::vec4(1.0f);
        text.text = "MM";
        text.fontSize = 60;
        text.alignment = c.anchor;
        items.push_back(text);
        Paint();
        EXPECT_EQ(painter.stats().texts, 1);
        int left = 0, right = 0, top = 0, bottom = 0;
        for (int y = 0; y < kSize; y += 4) {
            for (int x = 0; x < kSize; x += 4) {
                // Counts only nearly full white, so the soft edges of the letters do not weigh in.
                if (At(x, y).r < 200) continue;
                (x < kSize / 2 ? left : right)++;
                (y >= kSize / 2 ? top : bottom)++;
            }
        }
        // An empty picture would give left > right as false, just what the right-aligned case
        // expects.
        ASSERT_GT(left + right, 0) << "no text drawn";
        EXPECT_EQ(left > right, c.inLeftHalf) << static_cast<int>(c.anchor);
        // Vertically centred text lies across the middle line, so neither half has to win.
        if (c.anchor != engine::TextAnchor::MiddleLeft) {
            EXPECT_EQ(top > bottom, c.inTopHalf) << static_cast<int>(c.anchor);
        }
    }
}

}  // namespace
