/*
 * Checks how layout groups size and place their children, both through direct ApplyLayout calls
 * and through the frame's own pass. The fixture builds one row 1000 wide with a horizontal group;
 * AddChild appends items with chosen widths, and ExpectSpans compares each child's left edge and
 * width with numbers worked out by hand. Sizes come from LayoutElement components or, for labels,
 * from a text measurer that the tests replace by a simple formula. That measurer is static, so a
 * test that sets it also clears it once it is done.
 */
#include "engine/ui/layout_group.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

class LayoutTest : public UiTest {
protected:
    LayoutTest() {
        row = &Place(CreateUIObject("Row", root()), {540, 960}, {1000, 200});
        group = &row->gameObject().AddComponent<HorizontalLayoutGroup>();
    }
    // A negative width counts as not given: the middle child of the flexible test has -1 and gets
    // no share of the spare room. The new child also goes into children, whose order is the order
    // of the expected spans.
    LayoutElement& AddChild(float preferred, float min = -1.0f, float flexible = -1.0f) {
        RectTransform& rt = CreateUIObject("Item", row->transform(), {10, 10});
        auto& le = rt.gameObject().AddComponent<LayoutElement>();
        le.preferredWidth = preferred;
        le.minWidth = min;
        le.flexibleWidth = flexible;
        le.preferredHeight = 50.0f;
        children.push_back(&rt);
        return le;
    }
    // Left edge (from the row's left) and width of each child.
    std::vector<glm::vec2> Spans() {
        std::vector<glm::vec2> out;
        for (RectTransform* c : children) {
            const Rect r = c->rectInParent();
            // rectInParent is measured from the row's pivot, so the row's own left edge is taken
            // off. With the row 1000 wide, a child at -480 gives -480 - (-500) = 20.
            out.emplace_back(r.xMin() - row->rect().xMin(), r.width());
        }
        return out;
    }
    void ExpectSpans(std::initializer_list<glm::vec2> expected, const char* what) {
        const auto spans = Spans();
        // Must come before the loop, which would otherwise index past the end of spans. On a
        // mismatch it leaves only this helper, and the calling test goes on.
        ASSERT_EQ(spans.size(), expected.size()) << what;
        size_t i = 0;
        for (const glm::vec2 e : expected) {
            EXPECT_NEAR(spans[i].x, e.x, 1e-3f) << what << " child " << i << " left";
            EXPECT_NEAR(spans[i].y, e.y, 1e-3f) << what << " child " << i << " width";
            ++i;
        }
    }

    RectTransform* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
    // Not owned, and not filled by the row itself: a child made without AddChild, such as a label,
    // has to be pushed here to be checked.
    std::vector<RectTransform*> children;
};

TEST_F(LayoutTest, RowHonoursPreferredWidthsSpacingAndPadding) {
    AddChild(100);
    AddChild(200);
    AddChild(50);
    group->spacing = 10;
    group->padding.left = 20;
    group->ApplyLayout();
    // Each left edge is the one before it plus that child's width and the spacing: 20, then 20 +
    // 100 + 10 = 130, then 130 + 200 + 10 = 340.
    ExpectSpans({{20, 100}, {130, 200}, {340, 50}}, "left aligned");

    group->childAlignment = TextAnchor::MiddleCenter;
    group->padding.right = 20;
    group->ApplyLayout();
    // 370 wide block in a 960 wide inside: 295 spare on each side, after the left padding.
    ExpectSpans({{315, 100}, {425, 200}, {635, 50}}, "centred");

    group->childAlignment = TextAnchor::UpperRight;
    group->ApplyLayout();
    // All 590 spare now lie on the left: 20 + 590 = 610. The last child ends at 980, which is the
    // row's 1000 less the right padding.
    ExpectSpans({{610, 100}, {720, 200}, {930, 50}}, "right aligned");
}

TEST_F(LayoutTest, LeftoverSpaceGoesToFlexibleChildren) {
    AddChild(100, -1, 1);
    AddChild(100);
    AddChild(100, -1, 3);
    group->ApplyLayout();
    // 700 spare: a quarter to the first, three quarters to the last.
    ExpectSpans({{0, 275}, {275, 100}, {375, 625}}, "flexible");
    // Forcing gives each child a weight of at least 1, so the weights are 1, 1 and 3. The 700
    // spare make five shares of 140, and the widths become 240, 240 and 100 + 420 = 520.
    group->childForceExpandWidth = true;
    group->ApplyLayout();
    ExpectSpans({{0, 240}, {240, 240}, {480, 520}}, "forced expansion counts everyone as flexible");
}

TEST_F(LayoutTest, TooNarrowARowSqueezesTowardTheMinimums) {
    AddChild(600, 200);
    AddChild(600, 400);
    // Each child goes the same fraction of the way from its minimum to its preferred width: 200 +
    // 400 * 2/3 = 466.667 and 400 + 200 * 2/3 = 533.333.
    group->ApplyLayout();
    // Mins need 600, preferreds 1200; 1000 is two thirds of the way.
    ExpectSpans({{0, 466.667f}, {466.667f, 533.333f}}, "squeezed");
    // 300 is less than the 600 the minimums need, so the children run past the right end of the
    // row instead of shrinking further.
    row->SetSizeDelta({300, 200});
    group->ApplyLayout();
    ExpectSpans({{0, 200}, {200, 400}}, "never below the minimum");
}

TEST_F(LayoutTest, SkipsInactiveAndIgnoringChildrenAndFollowsChangesEachFrame) {
    AddChild(100);
    LayoutElement& hidden = AddChild(100);
    LayoutElement& free = AddChild(100);
    LayoutElement& last = AddChild(100);
    hidden.gameObject().SetActive(false);
    free.ignoreLayout = true;
    free.GetComponent<RectTransform>()->SetAnchoredPosition({777, 0});
    Frame();  // the canvas lays out in LateUpdate
    // Only the first child takes up room before the last one, so the last starts at 100. Counting
    // the hidden or the ignoring child would push it further right.
    EXPECT_NEAR(last.GetComponent<RectTransform>()->rectInParent().xMin() - row->rect().xMin(),
                100.0f, 1e-3f);
    EXPECT_NEAR(free.GetComponent<RectTransform>()->anchoredPosition().x, 777.0f, 1e-3f);

    // Written to the member directly and not through SetPreferredWidth; the next frame has to
    // notice this way of changing it too.
    children[0]->GetComponent<LayoutElement>()->preferredWidth = 300;  // a tab widening
    Frame();
    EXPECT_NEAR(last.GetComponent<RectTransform>()->rectInParent().xMin() - row->rect().xMin(),
                300.0f, 1e-3f);
}

TEST_F(LayoutTest, CrossAxisFillsUpToThePreferredHeight) {
    LayoutElement& fixed = AddChild(100);
    LayoutElement& tall = AddChild(100);
    tall.preferredHeight = 500;
    LayoutElement& stretchy = AddChild(100);
    stretchy.flexibleHeight = 1;
    group->padding.top = 10;
    group->padding.bottom = 30;
    group->childAlignment = TextAnchor::LowerLeft;
    // The room for height is 200 - 10 - 30 = 160. The fixed child keeps its 50, the tall one is
    // cut from 500 to 160, and the flexible one grows from 50 to 160.
    group->ApplyLayout();
    const float bottom = row->rect().yMin();
    const Rect f = fixed.GetComponent<RectTransform>()->rectInParent();
    const Rect t = tall.GetComponent<RectTransform>()->rectInParent();
    const Rect s = stretchy.GetComponent<RectTransform>()->rectInParent();
    EXPECT_NEAR(f.height(), 50.0f, 1e-3f);
    EXPECT_NEAR(f.yMin() - bottom, 30.0f, 1e-3f) << "aligned to the bottom padding";
    EXPECT_NEAR(t.height(), 160.0f, 1e-3f) << "capped by the room inside the padding";
    EXPECT_NEAR(s.height(), 160.0f, 1e-3f);
}

TEST_F(LayoutTest, ColumnRunsFromTheTop) {
    RectTransform& column = Place(CreateUIObject("Column", root()), {540, 960}, {300, 600});
    auto& vertical = column.gameObject().AddComponent<VerticalLayoutGroup>();
    vertical.spacing = 20;
    std::vector<RectTransform*> items;
    for (float h : {100.0f, 50.0f}) {
        RectTransform& rt = CreateUIObject("Cell", column.transform());
        rt.gameObject().AddComponent<LayoutElement>().preferredHeight = h;
        items.push_back(&rt);
    }
    vertical.ApplyLayout();
    // Y grows upward, so distances are taken downward from the column's upper edge. The second
    // item starts below the first one's 100 and the spacing of 20.
    const float top = column.rect().yMax();
    EXPECT_NEAR(top - items[0]->rectInParent().yMax(), 0.0f, 1e-3f);
    EXPECT_NEAR(items[0]->rectInParent().height(), 100.0f, 1e-3f);
    EXPECT_NEAR(top - items[1]->rectInParent().yMax(), 120.0f, 1e-3f);
    EXPECT_NEAR(items[1]->rectInParent().width(), 0.0f, 1e-3f) << "no preferred width set";
}

TEST_F(LayoutTest, LabelsWithoutALayoutElementUseTheirTextSize) {
    Text& label = CreateText("Label", row->transform(), {10, 10}, "abcd", 20);
    children.push_back(label.GetComponent<RectTransform>());
    // Width is the number of characters times the font size, so "abcd" at 20 measures 80 and the
    // result does not depend on a real font.
    Text::SetMeasurer([](std::string_view text, std::string_view, int size) {
        return glm::vec2(static_cast<float>(text.size() * static_cast<size_t>(size)),
                         static_cast<float>(size));
    });
    group->ApplyLayout();
    Text::SetMeasurer({});
    ExpectSpans({{0, 80}}, "label");
}

// The frame's layout pass runs only after something it reads has changed. Before each case the
// first child is moved on its Transform, behind the layout's back (no input of the layout
// changes): a pass puts it back in its place in the row, and with no pass it stays where it was
// moved.
TEST_F(LayoutTest, FrameLaysOutOnlyAfterAnInputChanged) {
    Text::SetMeasurer([](std::string_view text, std::string_view, int size) {
        return glm::vec2(static_cast<float>(text.size() * static_cast<size_t>(size)),
                         static_cast<float>(size));
    });
    AddChild(100);
    LayoutElement& second = AddChild(200);
    Text& label = CreateText("Label", row->transform(), {10, 10}, "abcd", 20);
    RectTransform& hidden = CreateUIObject("Hidden", row->transform(), {10, 10});
    // Hidden before the loop starts, so that showing it later is a real change.
    hidden.gameObject().SetActive(false);
    // These two stay outside the row and the canvas, to show that changes elsewhere in the world
    // do not cost a layout pass.
    GameObject& prop = GameObject::Create("Prop");
    GameObject& stand = GameObject::Create("Stand");
    Transform& first = children[0]->transform();

    struct Case {
        const char* name;
        std::function<void()> change;
        bool laysOut;
    };
    // The cases share one row and run in order, each starting from what the one before it left
    // behind. The "again" cases rely on this: they repeat the value that was just set, so a setter
    // call alone must not count as a change.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a label's text", [&] { label.SetText("abcdefgh"); }, true},
        {"the same text again", [&] { label.SetText("abcdefgh"); }, false},
        {"a rectangle",
         [&] {
             row->SetSizeDelta({900, 200});
         },
         true},
        {"the same rectangle again",
         [&] {
             row->SetSizeDelta({900, 200});
         },
         false},
        {"a child shown", [&] { hidden.gameObject().SetActive(true); }, true},
        {"a child hidden", [&] { hidden.gameObject().SetActive(false); }, true},
        {"a preferred width", [&] { second.SetPreferredWidth(250); }, true},
        {"the same preferred width again", [&] { second.SetPreferredWidth(250); }, false},
        {"a layout element switched off", [&] { second.SetEnabled(false); }, true},
        {"a label switched off", [&] { label.SetEnabled(false); }, true},
        {"a new child",
         [&] {
             CreateUIObject("Late", row->transform(), {10, 10});
         },
         true},
        {"sibling order", [&] { label.transform().SetAsFirstSibling(); }, true},
        {"the screen size",
         [] {
             Canvas::SetScreenSizeOverride({540, 960});
         },
         true},
        {"an object outside the UI hidden", [&] { prop.SetActive(false); }, false},
        {"an object outside the UI moved to a parent",
         [&] { prop.transform().SetParent(&stand.transform()); }, false},
    };
    for (const Case& c : cases) {
        Frame();
        Frame();  // settled: a pass that moved children has been followed by one that did not
        const glm::vec3 moved = first.localPosition() + glm::vec3(37.0f, 0.0f, 0.0f);
        first.SetLocalPosition(moved);
        c.change();
        Frame();
        const glm::vec3 after = first.localPosition();
        if (!c.laysOut) {
            EXPECT_EQ(after, moved) << c.name << ": no pass, the moved child stays";
            continue;
        }
        EXPECT_NE(after, moved) << c.name << ": the pass puts the child back";
        // The right place is not always the old one: when the row shrinks from 1000 to 900, its
        // left edge goes from -500 to -450. So the result is compared with a direct pass over the
        // same inputs, which must leave the child exactly where the frame put it.
        group->ApplyLayout();
        EXPECT_EQ(first.localPosition(), after) << c.name << ": where a fresh pass puts it";
    }
    Text::SetMeasurer({});
}

}  // namespace
}  // namespace engine::testing
