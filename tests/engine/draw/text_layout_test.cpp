#include <gtest/gtest.h>

#include <string>

#include "engine/draw/draw_list.h"
#include "tests/engine/draw/draw_test_support.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // The list gets a pointer to the measurer, which is declared before the list and so outlives
    // it.
    TextLayoutTest() { dl.SetTextMeasurer(&measurer); }

    std::vector<TextRun> Runs() const { return {dl.textRuns().begin(), dl.textRuns().end()}; }

    FakeMeasurer measurer;
    DrawList dl;
};

TEST_F(TextLayoutTest, AlignsOneLineInABox) {
    // "abcd" at size 20: 40 wide, 25 high, in a 200 × 100 box at (100, 50).
    struct Case {
        TextAlign align;
        TextVAlign valign;
        glm::vec2 topLeft;
    };
    // The box spans x 100 to 300 and y 50 to 150. Centred, x is 100 + (200 - 40) / 2 = 180;
    // middle, the top is at 100 + 25 / 2 = 112.5; bottom, it is one line height above the lower
    // edge, 50 + 25 = 75.
    const Case cases[] = {
        {TextAlign::Left, TextVAlign::Top, {100, 150}},
        {TextAlign::Center, TextVAlign::Top, {180, 150}},
        {TextAlign::Right, TextVAlign::Top, {260, 150}},
        {TextAlign::Left, TextVAlign::Middle, {100, 112.5f}},
        {TextAlign::Center, TextVAlign::Middle, {180, 112.5f}},
        {TextAlign::Right, TextVAlign::Bottom, {260, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align) * 10 + static_cast<int>(c.valign));
        // Without this, run 0 would still be the first case's. The measurer has to survive it,
        // since only the constructor sets one.
        dl.Clear();
        TextStyle style;
        style.size = 20;
        style.align = c.align;
        style.valign = c.valign;
        dl.Text("abcd", Box(100, 50, 200, 100), style);
        ASSERT_EQ(dl.textRuns().size(), 1u);
        const TextRun& run = dl.textRuns()[0];
        EXPECT_FLOAT_EQ(run.position.x, c.topLeft.x);
        EXPECT_FLOAT_EQ(run.position.y, c.topLeft.y);
        EXPECT_FLOAT_EQ(run.width, 40.0f);
        EXPECT_EQ(dl.TextOf(run), "abcd");
    }
}

TEST_F(TextLayoutTest, AnchorTextPutsTheAlignedEdgeOnTheAnchor) {
    TextStyle style;
    style.size = 10;  // "abc": 15 wide, 12.5 high
    style.align = TextAlign::Right;
    style.valign = TextVAlign::Bottom;
    // The text lies left of and above the anchor: x is 50 - 15 = 35, and the top is 50 + 12.5 =
    // 62.5.
    dl.Text("abc", glm::vec2(50, 50), style);
    EXPECT_FLOAT_EQ(dl.textRuns()[0].position.x, 35.0f);
    EXPECT_FLOAT_EQ(dl.textRuns()[0].position.y, 62.5f);
}

TEST_F(TextLayoutTest, LinesStackDownAndAlignEach) {
    TextStyle style;
    style.size = 20;
    style.align = TextAlign::Center;
    style.valign = TextVAlign::Middle;
    dl.Text("ab\nabcdef", Box(0, 0, 100, 100), style);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    // Two lines of 25 centred on y = 50: the first top at 75, the second at 50.
    EXPECT_FLOAT_EQ(runs[0].position.y, 75.0f);
    EXPECT_FLOAT_EQ(runs[1].position.y, 50.0f);
    // Each line is centred by its own width: (100 - 20) / 2 = 40 for "ab", (100 - 60) / 2 = 20 for
    // "abcdef".
    EXPECT_FLOAT_EQ(runs[0].position.x, 40.0f);
    EXPECT_FLOAT_EQ(runs[1].position.x, 20.0f);
    EXPECT_EQ(dl.TextOf(runs[1]), "abcdef");
}

TEST_F(TextLayoutTest, EmptyLinesTakeSpaceButMakeNoRun) {
    TextStyle style;
    style.size = 20;
    style.valign = TextVAlign::Top;
    dl.Text("a\n\nb", Box(0, 0, 100, 100), style);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    // Two line heights of 25 lie between the tops, one of them for the empty line.
    EXPECT_FLOAT_EQ(runs[0].position.y - runs[1].position.y, 50.0f);
}

TEST_F(TextLayoutTest, ShrinkToFitScalesDownOnlyWhenTooWide) {
    struct Case {
        const char* text;
        float expectedSize;
    };
    // Box 100 wide, size 20: 10 characters fit exactly, 20 need half the size.
    const Case cases[] = {{"abcde", 20.0f}, {"abcdefghij", 20.0f}, {"abcdefghijabcdefghij", 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dl.Clear();
        TextStyle style;
        style.size = 20;
        style.shrinkToFit = true;
        dl.Text(c.text, Box(0, 0, 100, 40), style);
        ASSERT_EQ(dl.textRuns().size(), 1u);
        EXPECT_FLOAT_EQ(dl.textRuns()[0].size, c.expectedSize);
        // The small allowance is for rounding when the size is scaled.
        EXPECT_LE(dl.textRuns()[0].width, 100.0f + 1e-3f);
    }
}

TEST_F(TextLayoutTest, TransformMovesAndScalesText) {
    // The scale applies first, then the move: (5, 5) becomes (10, 10), then (20, 30). Size and
    // outline take only the scale, so 10 becomes 20 and 2 becomes 4.
    dl.PushTransform(Affine2::Translate({10, 20}) * Affine2::Scale({2, 2}));
    TextStyle style;
    style.size = 10;
    style.align = TextAlign::Left;
    style.valign = TextVAlign::Top;
    style.outline = 2;
    dl.Text("ab", glm::vec2(5, 5), style);
    const TextRun& run = dl.textRuns()[0];
    EXPECT_FLOAT_EQ(run.position.x, 20.0f);
    EXPECT_FLOAT_EQ(run.position.y, 30.0f);
    EXPECT_FLOAT_EQ(run.size, 20.0f);
    EXPECT_FLOAT_EQ(run.outline, 4.0f);
}

TEST_F(TextLayoutTest, FullyTransparentTextIsDropped) {
    TextStyle style;
    style.color = Color::White(0.0f);
    dl.Text("gone", glm::vec2(0.0f), style);
    // The second text has a default style, so here it is the pushed alpha that drops it.
    dl.PushAlpha(0.0f);
    dl.Text("faded", glm::vec2(0.0f), TextStyle{});
    EXPECT_TRUE(dl.textRuns().empty());
    EXPECT_TRUE(dl.IsEmpty());
}

TEST_F(TextLayoutTest, TextKeepsItsPlaceAmongShapes) {
    dl.SetLayer(draw_layer::Ui);
    dl.Rect({0, 0, 1, 1}, Color::White());
    dl.Text("x", glm::vec2(0.0f), TextStyle{});
    dl.Rect({0, 0, 1, 1}, Color::White());
    const auto cmds = dl.Commands();
    // The two rectangles may not merge into one command across the text, or it would lose its
    // place between them.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, DrawCommandKind::Triangles);
    EXPECT_EQ(cmds[1].kind, DrawCommandKind::Text);
    EXPECT_EQ(cmds[2].kind, DrawCommandKind::Triangles);
}

TEST(ApproxTextMeasurerTest, CountsCharactersNotBytes) {
    const ApproxTextMeasurer m;
    // The escapes are two-byte UTF-8 characters, so this string has five bytes but three
    // characters, as many as "ete".
    EXPECT_FLOAT_EQ(m.MeasureText("\xC3\xA9t\xC3\xA9", 10, FontWeight::Regular).x,
                    m.MeasureText("ete", 10, FontWeight::Regular).x);
    EXPECT_GT(m.MeasureText("ete", 10, FontWeight::Bold).x,
              m.MeasureText("ete", 10, FontWeight::Regular).x);
}

}  // namespace
}  // namespace engine
