/*
 * Records shapes, text and drawing state into DrawLists and checks the geometry and commands that
 * result, without putting anything on a screen. Layer, clip, transform and colour apply to
 * whatever is added while they are in force, and each push needs its pop. Commands() then gives
 * the work sorted by layer, where a triangle command covers a range of indices and those point to
 * vertices; tests follow that path to see what was drawn. The append tests mark a stretch of one
 * list and copy it into another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/draw/draw_list.h"
#include "tests/engine/draw/draw_test_support.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class DrawListTest : public ::testing::Test {
protected:
    // Fresh for each test. Tests that loop over cases make their own list inside the loop, so
    // state pushed by one case does not reach the next.
    DrawList dl;
};

TEST_F(DrawListTest, ShapesOnOneLayerShareOneCommandInOrder) {
    dl.SetLayer(draw_layer::World);
    dl.Rect({0, 0, 10, 10}, Color::White());
    dl.Circle({5, 5}, 3, Color::White());
    ASSERT_EQ(dl.Commands().size(), 1u);
    // The one command covers the whole index array, which holds whole triangles of three indices.
    EXPECT_EQ(dl.Commands()[0].count, dl.indices().size());
    EXPECT_EQ(dl.indices().size() % 3, 0u);
}

TEST_F(DrawListTest, CommandsComeSortedByLayerThenByOrderAdded) {
    dl.SetLayer(draw_layer::Ui);
    // The blue values 1 to 4 serve as tags, so each rectangle can be recognised after sorting.
    dl.Rect({0, 0, 1, 1}, Color::Hex(0x000001));
    dl.SetLayer(draw_layer::Background);
    dl.Rect({0, 0, 1, 1}, Color::Hex(0x000002));
    dl.SetLayer(draw_layer::Ui);
    dl.Text("a", glm::vec2(0.0f), TextStyle{});
    dl.SetLayer(draw_layer::World);
    dl.Rect({0, 0, 1, 1}, Color::Hex(0x000003));
    dl.SetLayer(draw_layer::Ui);
    dl.Rect({0, 0, 1, 1}, Color::Hex(0x000004));

    const auto cmds = dl.Commands();
    // The three UI pieces cannot share a command: joining the two rectangles would move the last
    // one in front of the text or the first one behind it.
    ASSERT_EQ(cmds.size(), 5u);
    std::vector<int> layers;
    for (const DrawCommand& c : cmds) layers.push_back(c.layer);
    EXPECT_EQ(layers, (std::vector<int>{draw_layer::Background, draw_layer::World, draw_layer::Ui,
                                        draw_layer::Ui, draw_layer::Ui}));
    // Inside the UI layer: the first rectangle, then the text, then the last rectangle.
    auto blueOf = [&](const DrawCommand& c) {
        // Goes from the command's first index to its vertex, and from there to the tag.
        return dl.vertices()[dl.indices()[c.first]].color.b;
    };
    EXPECT_EQ(blueOf(cmds[2]), 1);
    EXPECT_EQ(cmds[3].kind, DrawCommandKind::Text);
    EXPECT_EQ(blueOf(cmds[4]), 4);
}

TEST_F(DrawListTest, ClipsNestByIntersectionAndPopBack) {
    dl.Rect({0, 0, 1, 1}, Color::White());
    dl.PushClip({10, 10, 100, 100});
    dl.Rect({0, 0, 1, 1}, Color::White());
    dl.PushClip({50, 0, 100, 80});
    dl.Rect({0, 0, 1, 1}, Color::White());
    dl.PopClip();
    dl.Rect({0, 0, 1, 1}, Color::White());
    dl.PopClip();
    dl.Rect({0, 0, 1, 1}, Color::White());

    const auto cmds = dl.Commands();
    // All five rectangles are on one layer, but each change of clip begins a new command.
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_FALSE(cmds[0].clipped);
    EXPECT_TRUE(cmds[1].clipped);
    EXPECT_EQ(cmds[1].clip, Box(10, 10, 100, 100));
    // The clips span x 10 to 110 and 50 to 150, and y 10 to 110 and 0 to 80. What they share is x
    // 50 to 110 and y 10 to 80.
    EXPECT_EQ(cmds[2].clip, Box::MinMax({50, 10}, {110, 80}));
    EXPECT_EQ(cmds[3].clip, Box(10, 10, 100, 100));
    EXPECT_FALSE(cmds[4].clipped);
}

TEST_F(DrawListTest, DisjointClipsLeaveAnEmptyClipNotTheOuterOne) {
    dl.PushClip({0, 0, 10, 10});
    dl.PushClip({20, 20, 10, 10});
    dl.Rect({0, 0, 1, 1}, Color::White());
    // The clips span 0 to 10 and 20 to 30 and never meet, so nothing may show; falling back to the
    // outer clip would make the rectangle visible.
    EXPECT_TRUE(dl.Commands()[0].clip.IsEmpty());
}

TEST_F(DrawListTest, ClipFollowsTheTransformAsABoundingBox) {
    // The right-hand factor applies first: the 10 by 5 clip is doubled to 20 by 10, then moved to
    // (100, 50).
    dl.PushTransform(Affine2::Translate({100, 50}) * Affine2::Scale({2, 2}));
    dl.PushClip({0, 0, 10, 5});
    dl.Rect({0, 0, 1, 1}, Color::White());
    EXPECT_EQ(dl.Commands()[0].clip, Box(100, 50, 20, 10));
}

TEST_F(DrawListTest, TransformsComposeAndPopRestores) {
    {
        DrawList::TransformScope move(dl, Affine2::Translate({100, 0}));
        // The transform pushed last acts on the shape first. The quarter turn takes the rectangle
        // to x -2 to 0 and y 0 to 10, and the move then puts it at x 98 to 100. The other order
        // would swing the move round as well.
        DrawList::TransformScope turn(dl, Affine2::Rotate(kPi / 2));
        dl.Rect({0, 0, 10, 2}, Color::White());  // turned to stand along +y, moved right
    }
    const Bounds b = VertexBounds(dl);
    // The soft edge reaches about a pixel beyond 98, and the tolerance leaves room for it.
    EXPECT_NEAR(b.min.x, 98.0f - 1.0f, 1.5f);
    EXPECT_NEAR(b.max.y, 10.0f, 1.5f);
    // Both scopes have ended with the block, the inner one first, and undone their pushes.
    EXPECT_TRUE(dl.transform().IsIdentity());
}

TEST_F(DrawListTest, ColorStateTintsFadesAndFlashes) {
    struct Case {
        const char* name;
        void (*push)(DrawList&);
        Rgba8 expected;
    };
    // The rectangle's colour 0xC86432 is 200, 100, 50. Half alpha gives 127.5, which rounds up to
    // 128; the tint multiplies each channel, giving 100, 100 and 0. A full flash replaces the
    // colour but leaves the alpha as it was.
    const Case cases[] = {
        {"none", [](DrawList&) {}, {200, 100, 50, 255}},
        {"alpha", [](DrawList& d) { d.PushAlpha(0.5f); }, {200, 100, 50, 128}},
        {"tint",
         [](DrawList& d) {
             d.PushTint({0.5f, 1.0f, 0.0f, 1.0f});
         },
         {100, 100, 0, 255}},
        {"flash", [](DrawList& d) { d.PushFlash(Color::White(), 1.0f); }, {255, 255, 255, 255}},
        {"flash keeps alpha",
         [](DrawList& d) {
             d.PushAlpha(0.5f);
             d.PushFlash(Color::White(), 1.0f);
         },
         {255, 255, 255, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList d;
        c.push(d);
        d.Rect({0, 0, 4, 4}, Color::Hex(0xC86432));
        ASSERT_FALSE(d.vertices().empty());
        EXPECT_EQ(d.vertices()[0].color, c.expected);
    }
    dl.PushAlpha(0.5f);
    // One pop takes back one colour push, so the next shape is opaque again.
    dl.PopColor();
    dl.Rect({0, 0, 4, 4}, Color::Hex(0xC86432));
    EXPECT_EQ(dl.vertices()[0].color.a, 255);
}

TEST_F(DrawListTest, ShapesStayInsideTheirBoundsPlusTheSoftEdge) {
    struct Case {
        const char* name;
        void (*draw)(DrawList&);
        // The exact outline of the shape, without its soft edge.
        glm::vec2 min, max;
    };
    // The boxes also fix what the sizes mean. A ring's first radius is its outer one, and an
    // outline grows inwards from its rectangle. A line of width 8 reaches 4 to each side and stops
    // at its end points, while a capsule of radius 10 goes 10 past them.
    const Case cases[] = {
        {"circle",
         [](DrawList& d) {
             d.Circle({50, 50}, 20, Color::White());
         },
         {30, 30},
         {70, 70}},
        {"ellipse",
         [](DrawList& d) {
             d.Ellipse({50, 50}, {30, 10}, Color::White());
         },
         {20, 40},
         {80, 60}},
        {"round rect",
         [](DrawList& d) {
             d.RoundRect({10, 20, 100, 40}, 12, Color::White());
         },
         {10, 20},
         {110, 60}},
        {"ring",
         [](DrawList& d) {
             d.Ring({0, 0}, 40, 5, Color::White());
         },
         {-40, -40},
         {40, 40}},
        {"capsule",
         [](DrawList& d) {
             d.Capsule({0, 0}, {100, 0}, 10, Color::White());
         },
         {-10, -10},
         {110, 10}},
        {"pie",
         [](DrawList& d) {
             d.Pie({0, 0}, 30, 0, kPi / 2, Color::White());
         },
         {0, 0},
         {30, 30}},
        {"line",
         [](DrawList& d) {
             d.Line({0, 0}, {100, 0}, 8, Color::White());
         },
         {0, -4},
         {100, 4}},
        {"outline",
         [](DrawList& d) {
             d.RoundRectOutline({0, 0, 50, 50}, 10, 4, Color::White());
         },
         {0, 0},
         {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList d;
        c.draw(d);
        // Stops here when nothing was drawn, since the bounds below need at least one triangle to
        // mean anything.
        ASSERT_GT(d.triangleCount(), 0u);
        const Bounds all = VertexBounds(d);
        EXPECT_TRUE(all.allFinite);
        // The soft edge may go about one pixel past the outline; the extra 0.1 absorbs rounding.
        EXPECT_GE(all.min.x, c.min.x - 1.1f);
        EXPECT_GE(all.min.y, c.min.y - 1.1f);
        EXPECT_LE(all.max.x, c.max.x + 1.1f);
        EXPECT_LE(all.max.y, c.max.y + 1.1f);
        // And they fill their bounds: the solid part reaches within a pixel of each side.
        const Bounds solid = SolidBounds(d);
        EXPECT_NEAR(solid.min.x, c.min.x, 1.0f);
        EXPECT_NEAR(solid.max.x, c.max.x, 1.0f);
        EXPECT_NEAR(solid.min.y, c.min.y, 1.0f);
        EXPECT_NEAR(solid.max.y, c.max.y, 1.0f);
    }
}

TEST_F(DrawListTest, DegenerateShapesDrawNothing) {
    dl.Circle({0, 0}, 0, Color::White());
    dl.Ring({0, 0}, 10, 0, Color::White());
    dl.RoundRect({0, 0, 0, 10}, 4, Color::White());
    const glm::vec2 two[2] = {{0, 0}, {1, 1}};
    dl.ConvexPolygon(two, Color::White());
    // Three points are enough for a polygon, but on one line they enclose no area.
    const glm::vec2 collinear[3] = {{0, 0}, {1, 1}, {2, 2}};
    dl.ConvexPolygon(collinear, Color::White());
    dl.Capsule({0, 0}, {0, 0}, 0, Color::White());
    // Start and end angle are equal, so the slice has no width.
    dl.Pie({0, 0}, 10, 1, 1, Color::White());
    EXPECT_EQ(dl.triangleCount(), 0u);
}

TEST_F(DrawListTest, RoundRectWithRadiusOverHalfTheHeightStaysAPill) {
    // The radius is held to half the shorter side, here 10. The shape then spans 0 to 100 by 0 to
    // 20, and with a pixel of soft edge its limits are -1 and 21; an unlimited radius would throw
    // the corners far outside.
    dl.RoundRect({0, 0, 100, 20}, 500, Color::White());
    const Bounds b = VertexBounds(dl);
    EXPECT_TRUE(b.allFinite);
    EXPECT_NEAR(b.max.y, 21.0f, 0.5f);
    EXPECT_NEAR(b.min.x, -1.0f, 0.5f);
}

TEST_F(DrawListTest, GradientRectRunsBottomToTop) {
    dl.RectGradient({0, 0, 10, 10}, Color::Black(), Color::White());
    for (const DrawVertex& v : dl.vertices()) {
        // The vertices lie near the bottom or the top edge, none halfway up, so comparing with 5
        // tells the black ones from the white ones.
        EXPECT_EQ(v.color.r, v.position.y > 5 ? 255 : 0);
    }
}

TEST_F(DrawListTest, CirclesGetMoreSegmentsWhenBigger) {
    DrawList small, big;
    small.Circle({0, 0}, 3, Color::White());
    big.Circle({0, 0}, 300, Color::White());
    EXPECT_GT(big.triangleCount(), 2 * small.triangleCount());
    // Scaled up by a transform counts as big.
    DrawList scaled;
    scaled.PushTransform(Affine2::Scale({100, 100}));
    scaled.Circle({0, 0}, 3, Color::White());
    // The segment count follows the size after the transform: 3 scaled by 100 is the same 300 as
    // the big circle.
    EXPECT_EQ(scaled.triangleCount(), big.triangleCount());
}

TEST_F(DrawListTest, ClearKeepsItsMemorySoASteadyFrameDoesNotAllocate) {
    auto frame = [&] {
        dl.Clear();
        for (int i = 0; i < 50; ++i) {
            dl.Circle({static_cast<float>(i), 0}, 10, Color::White());
            dl.Text("+12", {0, 0}, TextStyle{});
        }
    };
    // The first frame grows the buffers. The second adds exactly the same content, so it has to
    // fit in the memory already there, and unchanged data pointers show that it did.
    frame();
    const DrawVertex* vertices = dl.vertices().data();
    const uint32_t* indices = dl.indices().data();
    const size_t count = dl.vertices().size();
    frame();
    EXPECT_EQ(dl.vertices().data(), vertices);
    EXPECT_EQ(dl.indices().data(), indices);
    // An equal count shows that Clear did empty the list; otherwise the second frame would have
    // doubled it.
    EXPECT_EQ(dl.vertices().size(), count);
}

TEST(DrawListDeathTest, UnbalancedPopsAreCaught) {
    // Each statement runs in a child process that has to die, and the text is matched against what
    // it wrote to its error output.
    EXPECT_DEATH(DrawList().PopClip(), "PopClip");
    EXPECT_DEATH(DrawList().PopTransform(), "PopTransform");
    EXPECT_DEATH(DrawList().PopColor(), "PopColor");
}

// What one painter drew, cut out of a shared list by its marks and appended elsewhere, is what it
// drew: the same corners (moved by the offset), colours, clips, layers and text.
TEST(DrawListAppendTest, WhatWasDrawnBetweenTwoMarksIsCopiedWhole) {
    struct Case {
        const char* name;
        glm::vec2 offset;
        bool clipped;
        bool text;
    };
    const Case cases[] = {
        {"triangles", {0.0f, 0.0f}, false, false},
        {"moved", {3.0f, -2.0f}, false, false},
        {"clipped", {0.0f, 0.0f}, true, false},
        {"with text after", {5.0f, 1.0f}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList from;
        // It also keeps the marks away from zero, so the copy has to respect where the stretch
        // begins.
        from.Rect({0, 0, 4, 4}, Color::Hex(0x102030));  // before the mark: not copied
        const DrawMark begin = from.Mark();
        {
            // Continues the command the rectangle opened, unless clipped.
            if (c.clipped) from.PushClip({1, 1, 20, 20});
            from.Circle({10, 10}, 5, Color::Hex(0x405060));
            if (c.text) from.Text("42", glm::vec2(10, 10), TextStyle{});
            if (c.clipped) from.PopClip();
        }
        const DrawMark end = from.Mark();
        from.Rect({30, 30, 4, 4}, Color::Hex(0x708090));  // after: not copied either

        DrawList to;
        // The target is not empty either, so copied indices have to be shifted to point at the
        // copied vertices and not at this rectangle's.
        to.Rect({-5, -5, 1, 1}, Color::White());
        const DrawMark at = to.Mark();
        to.Append(from, begin, end, c.offset);
        const DrawMark after = to.Mark();

        // An assert, because the loop below reads both lists by this count.
        ASSERT_EQ(after.indices - at.indices, end.indices - begin.indices);
        EXPECT_EQ(after.vertices - at.vertices, end.vertices - begin.vertices);
        EXPECT_EQ(after.texts - at.texts, end.texts - begin.texts);
        for (uint32_t i = 0; i < end.indices - begin.indices; ++i) {
            // Vertices are compared through the indices, corner by corner, because the index
            // values themselves need not agree between the two lists.
            const DrawVertex& a = from.vertices()[from.indices()[begin.indices + i]];
            const DrawVertex& b = to.vertices()[to.indices()[at.indices + i]];
            EXPECT_EQ(b.position, a.position + c.offset);
            EXPECT_EQ(b.color, a.color);
        }
        const Box drawn = from.BoundsBetween(begin, end);
        const Box copied = to.BoundsBetween(at, after);
        EXPECT_EQ(copied.position, drawn.position + c.offset);
        EXPECT_EQ(copied.size, drawn.size);
        // When text is part of the stretch, only its position is checked to lie inside; the tight
        // limits are for the circle alone.
        if (c.text) {
            EXPECT_TRUE(drawn.Contains(from.textRuns()[begin.texts].position));
        } else {
            // The circle reaches 5 pixels and its soft edge about one more, no further.
            EXPECT_LE(drawn.min().x, 5.0f);
            EXPECT_GE(drawn.min().x, 3.5f);
            EXPECT_LE(drawn.max().x, 16.5f);
        }
        bool clipSeen = false;
        // The rectangle already in the target is unclipped, so the clip has to turn up on a copied
        // command, and on none in the cases drawn without one.
        for (const DrawCommand& cmd : to.Commands()) {
            if (cmd.clipped) {
                clipSeen = true;
                EXPECT_EQ(cmd.clip, Box(1, 1, 20, 20));
            }
        }
        EXPECT_EQ(clipSeen, c.clipped);
        if (c.text) {
            // Runs are numbered across the whole list, so the mark taken before the append is the
            // index of the first copied run.
            const TextRun& run = to.textRuns()[at.texts];
            EXPECT_EQ(to.TextOf(run), "42");
            EXPECT_EQ(run.position, from.textRuns()[begin.texts].position + c.offset);
            // The text comes after the circle's triangles, as it was drawn.
            EXPECT_EQ(to.Commands().back().kind, DrawCommandKind::Text);
        }
    }
}

// Sizes from a broken transform: undefined or endless. The list stays sound (bounded, no
// undefined conversions, which the sanitizer build catches).
TEST_F(DrawListTest, RoundShapesOfUndefinedOrEndlessSizeKeepTheListBounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 1e30 is an ordinary finite number, but far too large to derive a segment count from without
    // a limit.
    for (const float r : {nan, inf, -inf, 1e30f}) {
        SCOPED_TRACE(r);
        // Clearing each time makes the limit below apply to the five shapes of one value, not to
        // the sum over all four.
        dl.Clear();
        dl.Circle({10, 10}, r, Color::White());
        dl.Ring({10, 10}, r, 2.0f, Color::White());
        // Here the value is the end angle, so the sweep is broken and not the radius; the arc
        // below gets both.
        dl.Pie({10, 10}, 5.0f, 0.0f, r, Color::White());
        dl.Arc({10, 10}, r, 1.0f, 0.0f, r, Color::White());
        dl.RoundRect({0, 0, 10, 10}, r, Color::White());
        EXPECT_LT(dl.vertices().size(), 20000u);
    }
}

TEST(DrawListAppendTest, NothingDrawnBetweenTheMarksAppendsNothing) {
    DrawList from;
    from.Rect({0, 0, 4, 4}, Color::White());
    const DrawMark mark = from.Mark();
    DrawList to;
    // The source does hold a rectangle, so ignoring the marks and copying everything would be
    // noticed.
    to.Append(from, mark, mark);
    EXPECT_TRUE(to.IsEmpty());
    EXPECT_TRUE(from.BoundsBetween(mark, mark).IsEmpty());
}

}  // namespace
}  // namespace engine
