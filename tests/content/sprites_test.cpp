/*
 * Draws each registered sprite into a draw list and checks the geometry that comes out: visible,
 * finite, inside its box and with the transform restored. Further tests cover the names the game
 * asks for, the fit into boxes that are not square, and a replaced painter surviving a second
 * registration. The palette test at the end needs no sprites and checks colours by level.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/palette.h"
#include "content/sprites.h"
#include "engine/draw/sprites.h"
#include "tests/engine/draw/draw_test_support.h"

namespace Content {
namespace {

using engine::Bounds;
using engine::Box;
using engine::Color;
using engine::DrawList;
using engine::DrawVertex;
using engine::SolidBounds;
using engine::Sprites;
using engine::VertexBounds;

class GameSprites : public ::testing::Test {
protected:
    GameSprites() { RegisterSprites(); }
};

TEST_F(GameSprites, EveryOneDrawsVisibleGeometryInsideItsBox) {
    const auto names = Sprites::Names();
    ASSERT_GE(names.size(), 30u);
    // The box lies away from the origin, so a painter that ignored it and drew around zero would
    // fail the bounds checks.
    const Box box(100, 200, 80, 80);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        DrawList dl;
        ASSERT_TRUE(Sprites::Draw(dl, name, box));
        ASSERT_GT(dl.triangleCount(), 0u);
        int opaque = 0;
        for (const DrawVertex& v : dl.vertices()) opaque += v.color.a > 128 ? 1 : 0;
        // More than two means at least three mostly opaque vertices, enough for one visible
        // triangle.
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

TEST_F(GameSprites, TheGameNamesExist) {
    for (const char* name :
         {"coin", "gem", "lock", "heart", "hand", "gear", "star", "zombie_head_0", "zombie_2",
          "turret_gun_0", "turret_gun_7", "turret_blade_0", "turret_blade_7"}) {
        EXPECT_TRUE(Sprites::Has(name)) << name;
    }
    // Gun levels run from 0 to 7, so a ninth sprite should not exist.
    EXPECT_FALSE(Sprites::Has("turret_gun_8"));
}

TEST_F(GameSprites, NonSquareBoxesKeepTheSpriteSquareAndCentred) {
    DrawList dl;
    Sprites::Draw(dl, "coin", Box(0, 0, 200, 50));
    const Bounds b = SolidBounds(dl);
    // In a box 200 wide and 50 high the sprite is 50 across, from about x = 75 to 125, which puts
    // its centre at 100.
    EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 100.0f, 2.0f);
    EXPECT_LE(b.max.x - b.min.x, 52.0f);
}

TEST_F(GameSprites, RegisteringAgainKeepsAPainterTheGameReplaced) {
    // Painters work in unit coordinates, so this square from 0 to 1 fills the 10 by 10 box below.
    Sprites::Register("star", [](DrawList& dl) { dl.Rect({0, 0, 1, 1}, Color::White()); });
    RegisterSprites();
    DrawList dl;
    ASSERT_TRUE(Sprites::Draw(dl, "star", Box(0, 0, 10, 10)));
    const Bounds b = SolidBounds(dl);  // the square, corner to corner; a star leaves corners bare
    EXPECT_FLOAT_EQ(b.min.x, 0.0f);
    EXPECT_FLOAT_EQ(b.min.y, 0.0f);
    EXPECT_FLOAT_EQ(b.max.x, 10.0f);
    EXPECT_FLOAT_EQ(b.max.y, 10.0f);
}

TEST(PaletteTest, TurretLevelsLookDifferentAndOutOfRangeClamps) {
    for (int a = 0; a < Palette::kTurretLevels; ++a) {
        // Starting at a + 1 compares each pair of levels once and never a level with itself.
        for (int b = a + 1; b < Palette::kTurretLevels; ++b) {
            EXPECT_NE(Palette::TurretMetal(a), Palette::TurretMetal(b)) << a << " " << b;
        }
    }
    EXPECT_EQ(Palette::TurretMetal(-3), Palette::TurretMetal(0));
    EXPECT_EQ(Palette::TurretMetal(99), Palette::TurretMetal(Palette::kTurretLevels - 1));
    EXPECT_EQ(Palette::ZombieSkin(7), Palette::ZombieSkin(2));
}

}  // namespace
}  // namespace Content
