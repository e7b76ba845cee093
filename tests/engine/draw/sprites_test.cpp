/*
 * Checks how a named sprite lands in a draw list: its painter works in the unit square, and
 * drawing fits that square into the target box and applies a tint. The tests read the outcome back
 * from the list's vertices. Each test that expects a sprite registers the painter itself, so it
 * can run alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/sprites.h"
#include "tests/engine/draw/draw_test_support.h"

namespace engine {
namespace {

void UnitSquare(DrawList& dl) { dl.Rect({0, 0, 1, 1}, Color::White()); }

TEST(SpritesTest, NonSquareBoxesKeepTheSpriteSquareAndCentred) {
    Sprites::Register("test_square", UnitSquare);
    DrawList dl;
    // The side is the shorter one, 50, and the spare width is split evenly: (200 - 50) / 2 = 75.
    Sprites::Draw(dl, "test_square", Box(0, 0, 200, 50));
    const Bounds b = SolidBounds(dl);
    EXPECT_FLOAT_EQ(b.min.x, 75.0f);
    EXPECT_FLOAT_EQ(b.max.x, 125.0f);
    EXPECT_FLOAT_EQ(b.min.y, 0.0f);
    EXPECT_FLOAT_EQ(b.max.y, 50.0f);
}

TEST(SpritesTest, UnknownNamesDrawNothing) {
    DrawList dl;
    EXPECT_FALSE(Sprites::Draw(dl, "no_such_sprite", Box(0, 0, 10, 10)));
    EXPECT_TRUE(dl.IsEmpty());
}

TEST(SpritesTest, TintAppliesToEveryColour) {
    DrawList dl;
    Sprites::Register("test_square", UnitSquare);
    ASSERT_TRUE(Sprites::Draw(dl, "test_square", Box(0, 0, 40, 40), Color::White(0.0f)));
    // On an empty list the loop below would pass without checking a vertex.
    ASSERT_FALSE(dl.IsEmpty());
    for (const DrawVertex& v : dl.vertices()) EXPECT_EQ(v.color.a, 0);
}

TEST(SpritesTest, RegisteredPaintersDrawInTheUnitSquare) {
    Sprites::Register("test_square", UnitSquare);
    DrawList dl;
    ASSERT_TRUE(Sprites::Draw(dl, "test_square", Box(10, 20, 30, 30)));
    const Bounds b = SolidBounds(dl);
    EXPECT_FLOAT_EQ(b.min.x, 10.0f);
    EXPECT_FLOAT_EQ(b.min.y, 20.0f);
    EXPECT_FLOAT_EQ(b.max.x, 40.0f);
    EXPECT_FLOAT_EQ(b.max.y, 50.0f);
}

}  // namespace
}  // namespace engine
