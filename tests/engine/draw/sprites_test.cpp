/*
 * Checks the sprite registry, which looks up a painter by name and draws it into a box, and the
 * palette colours chosen by level. Painters work in a unit square that Draw maps onto the box, so
 * most tests draw into a new DrawList and compare its bounds or colours with what the box and tint
 * call for.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/palette.h"
#include "engine/draw/sprites.h"
#include "tests/engine/draw/draw_test_support.h"

namespace engine {
namespace {

TEST(SpritesTest, EveryBuiltInDrawsVisibleGeometryInsideItsBox) {
    const auto names = Sprites::Names();
    ASSERT_GE(names.size(), 30u);
    // Placed away from the origin, so a painter that ignored the box would fall outside the limits
    // below.
    const Box box(100, 200, 80, 80);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        DrawList dl;
        ASSERT_TRUE(Sprites::Draw(dl, name, box));
        ASSERT_GT(dl.triangleCount(), 0u);
        int opaque = 0;
        for (const DrawVertex& v : dl.vertices()) opaque += v.color.a > 128 ? 1 : 0;
        // At least three vertices must be more than half opaque, the fewest that can form a
        // visible triangle.
        EXPECT_GT(opaque, 2);
        const Bounds b = VertexBounds(dl);
        EXPECT_TRUE(b.allFinite);
        // A little slack for soft edges and shapes that touch the border.
        EXPECT_GE(b.min.x, box.min().x - 3.0f);
        EXPECT_GE(b.min.y, box.min().y - 3.0f);
        EXPECT_LE(b.max.x, box.max().x + 3.0f);
        EXPECT_LE(b.max.y, box.max().y + 3.0f);
        // Painters pop what they push.
        EXPECT_TRUE(dl.transform().IsIdentity());
    }
}

TEST(SpritesTest, TheGameNamesExist) {
    for (const char* name :
         {"coin", "gem", "lock", "heart", "hand", "gear", "star", "zombie_head_0", "zombie_2",
          "turret_gun_0", "turret_gun_7", "turret_blade_0", "turret_blade_7"}) {
        EXPECT_TRUE(Sprites::Has(name)) << name;
    }
    // The levels run from 0 to 7, so 8 is the first name that must be missing.
    EXPECT_FALSE(Sprites::Has("turret_gun_8"));
}

TEST(SpritesTest, NonSquareBoxesKeepTheSpriteSquareAndCentred) {
    DrawList dl;
    Sprites::Draw(dl, "coin", Box(0, 0, 200, 50));
    const Bounds b = SolidBounds(dl);
    EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 100.0f, 2.0f);
    // The square side is the shorter one, 50, centred at x 100. The limit allows 2 extra for
    // edges.
    EXPECT_LE(b.max.x - b.min.x, 52.0f);
}

TEST(SpritesTest, UnknownNamesDrawNothing) {
    DrawList dl;
    EXPECT_FALSE(Sprites::Draw(dl, "no_such_sprite", Box(0, 0, 10, 10)));
    EXPECT_TRUE(dl.IsEmpty());
}

TEST(SpritesTest, TintAppliesToEveryColour) {
    DrawList dl;
    Sprites::Draw(dl, "star", Box(0, 0, 40, 40), Color::White(0.0f));
    // The tint is white with zero alpha, so a vertex that skipped it would show up as visible.
    for (const DrawVertex& v : dl.vertices()) EXPECT_EQ(v.color.a, 0);
}

TEST(SpritesTest, RegisteredPaintersDrawInTheUnitSquare) {
    Sprites::Register("test_square", [](DrawList& dl) { dl.Rect({0, 0, 1, 1}, Color::White()); });
    DrawList dl;
    ASSERT_TRUE(Sprites::Draw(dl, "test_square", Box(10, 20, 30, 30)));
    const Bounds b = SolidBounds(dl);
    // The unit square scales by 30 and moves to (10, 20), so its far corner lands on (40, 50).
    EXPECT_FLOAT_EQ(b.min.x, 10.0f);
    EXPECT_FLOAT_EQ(b.min.y, 20.0f);
    EXPECT_FLOAT_EQ(b.max.x, 40.0f);
    EXPECT_FLOAT_EQ(b.max.y, 50.0f);
}

TEST(PaletteTest, TurretLevelsLookDifferentAndOutOfRangeClamps) {
    for (int a = 0; a < Palette::kTurretLevels; ++a) {
        // Starting at a + 1 compares each pair once and no level with itself.
        for (int b = a + 1; b < Palette::kTurretLevels; ++b) {
            EXPECT_NE(Palette::TurretMetal(a), Palette::TurretMetal(b)) << a << " " << b;
        }
    }
    // Levels below zero use the first colour, and levels past the end use the last.
    EXPECT_EQ(Palette::TurretMetal(-3), Palette::TurretMetal(0));
    EXPECT_EQ(Palette::TurretMetal(99), Palette::TurretMetal(Palette::kTurretLevels - 1));
    EXPECT_EQ(Palette::ZombieSkin(7), Palette::ZombieSkin(2));
}

}  // namespace
}  // namespace engine
