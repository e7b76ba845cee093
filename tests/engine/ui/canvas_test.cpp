/*
 * Checks how a canvas maps layout units to screen pixels and what it hands over for drawing. The
 * first group sets a screen size, then compares scale factors, converted points and containment
 * with values worked out by hand. The second builds small trees of images and texts, collects
 * their draw items and looks at order, alpha, clipping, fills and font sizes. Scale factors and
 * draw items are worked out when asked for, so tests change a field and simply ask again. The
 * screen size and the text measurer are static state shared by tests, so a test that installs a
 * measurer clears it at the end.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

using CanvasTest = UiTest;

// The factor comes from the two ratios of screen to reference size. For the square screen they are
// 1080 / 1080 = 1 and 1080 / 1920 = 0.5625: Expand takes the smaller, Shrink the larger. Matching
// halfway blends them geometrically, so 0.5 and 1 give the square root of 0.5, about 0.707, not
// the mean 0.75. An empty screen falls back to 1.
TEST_F(CanvasTest, ScalerFitsTheReferenceLayoutToTheScreen) {
    using Mode = CanvasScaler::ScreenMatchMode;
    struct Case {
        const char* name;
        glm::vec2 screen;
        Mode mode;
        float match;
        float expectedScale;
    };
    const Case cases[] = {
        {"reference screen", {1080, 1920}, Mode::Expand, 0, 1.0f},
        {"default window", {540, 960}, Mode::Expand, 0, 0.5f},
        {"square, whole layout visible", {1080, 1080}, Mode::Expand, 0, 0.5625f},
        {"square, cut to fill", {1080, 1080}, Mode::Shrink, 0, 1.0f},
        {"narrow, by width", {540, 1920}, Mode::MatchWidthOrHeight, 0, 0.5f},
        {"narrow, by height", {540, 1920}, Mode::MatchWidthOrHeight, 1, 1.0f},
        {"narrow, halfway", {540, 1920}, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(0.5f)},
        {"no screen yet", {0, 0}, Mode::Expand, 0, 1.0f},
    };
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    RectTransform& corner = CreateUIObject("Corner", root(), {10, 10});
    // Both anchors sit at the parent's top-right, so with a zero offset the object follows that
    // corner whatever size the canvas takes.
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetAnchoredPosition({0, 0});
    for (const Case& c : cases) {
        Canvas::SetScreenSizeOverride(c.screen);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f) << c.name;
        // Without a screen there is no size to compare, so this row checks the factor and nothing
        // else.
        if (c.screen.x <= 0.0f) continue;
        const Rect r = canvas->rectTransform().rect();
        // The canvas's rectangle is in layout units. A 540 by 1920 screen at factor 0.5 makes it
        // 1080 by 3840, and multiplying by the factor must give back the pixels.
        EXPECT_NEAR(r.width() * c.expectedScale, c.screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(r.height() * c.expectedScale, c.screen.y, 1e-2f) << c.name;
        // Something anchored to the canvas's top-right corner is at the screen's once the frame
        // has laid the canvas out.
        Canvas::ForceUpdateCanvases();
        const glm::vec3 p = corner.transform().position();
        EXPECT_NEAR(p.x, c.screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(p.y, c.screen.y, 1e-2f) << c.name;
    }
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    scaler->scaleFactor = 0.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "a zero factor would divide by zero";
}

// Turns a screen point into the element's own space and back, under different pivots, rotations
// and scales. The points need not lie inside the rectangle: in the plain case it covers 195 to 345
// by 430 to 530 pixels, and (10, 900) is far outside it.
TEST_F(CanvasTest, ScreenAndLocalPointsRoundTrip) {
    Canvas::SetScreenSizeOverride({540, 960});  // canvas scale 0.5
    struct Case {
        const char* name;
        glm::vec2 pivot;
        float rotation;
        glm::vec2 scale;
    };
    const Case cases[] = {
        {"plain", {0.5f, 0.5f}, 0.0f, {1, 1}},
        {"off-centre pivot", {0.0f, 1.0f}, 0.0f, {1, 1}},
        {"turned", {0.5f, 0.5f}, 30.0f, {1, 1}},
        {"scaled and turned", {0.2f, 0.3f}, -75.0f, {2.0f, 0.5f}},
    };
    RectTransform& rt = Place(CreateUIObject("Element", root()), {540, 960}, {300, 200});
    for (const Case& c : cases) {
        rt.SetPivot(c.pivot);
        rt.transform().SetLocalEulerAngles({0, 0, c.rotation});
        rt.transform().SetLocalScale({c.scale, 1.0f});
        for (const glm::vec2 screen :
             {glm::vec2(270, 480), glm::vec2(10, 900), glm::vec2(533, 2)}) {
            glm::vec2 local;
            ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen,
                                                                                 nullptr, local))
                << c.name;
            const glm::vec2 back = RectTransformUtility::LocalToScreenPoint(rt, local);
            EXPECT_NEAR(back.x, screen.x, 1e-2f) << c.name;
            EXPECT_NEAR(back.y, screen.y, 1e-2f) << c.name;
        }
    }
    // Untransformed: screen pixels are halved canvas units around the pivot at the screen centre.
    rt.SetPivot({0.5f, 0.5f});
    rt.transform().SetLocalEulerAngles({0, 0, 0});
    rt.transform().SetLocalScale({1, 1, 1});
    glm::vec2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {290, 500}, nullptr, local));
    // The point is 20 pixels right of and above the centre at (270, 480), and 20 / 0.5 = 40 canvas
    // units.
    EXPECT_NEAR(local.x, 40.0f, 1e-3f);
    EXPECT_NEAR(local.y, 40.0f, 1e-3f);
}

// Turned 90 degrees about y, the rectangle's plane contains the viewing direction, so there is no
// single point to hit. A zero scale flattens it and can't be undone. Both must be reported as
// failure instead of dividing by zero.
TEST_F(CanvasTest, ARectangleSeenEdgeOnOrCollapsedHasNoLocalPoint) {
    RectTransform& rt = Place(CreateUIObject("Element", root()), {540, 960}, {300, 200});
    glm::vec2 local;
    rt.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {540, 960}, nullptr, local));
    rt.transform().SetLocalEulerAngles({0, 0, 0});
    rt.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {540, 960}, nullptr, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {540, 960}));
}

// A 100 unit square turned by 45 degrees reaches 50 * 1.414 = 70.7 along each axis. The point 65
// above the centre is therefore inside. The one at (48, 48) would be inside the unturned box, but
// 48 + 48 = 96 is beyond 70.7.
TEST_F(CanvasTest, ContainmentHonoursRotation) {
    RectTransform& rt = Place(CreateUIObject("Diamond", root()), {540, 960}, {100, 100});
    rt.transform().SetLocalEulerAngles({0, 0, 45});
    EXPECT_TRUE(
        RectTransformUtility::RectangleContainsScreenPoint(rt, {540, 1025}));  // the top tip
    EXPECT_FALSE(
        RectTransformUtility::RectangleContainsScreenPoint(rt, {588, 1008}));  // a box corner
}

// Helpers for tests that look at the list of draw items instead of at pixels.
class DrawItemsTest : public UiTest {
protected:
    std::vector<UIDrawItem> Collect() {
        std::vector<UIDrawItem> items;
        Canvas::CollectAllDrawItems(items);
        return items;
    }
    // Uses one string as both object name and sprite name, so a drawn item can be traced back to
    // its object. The centre is measured from the parent's bottom-left corner, which matters for
    // nested images.
    Image& Add(const char* sprite, Transform& parent, glm::vec2 center = {540, 960},
               glm::vec2 size = {100, 100}) {
        Image& image = CreateImage(sprite, parent, size);
        image.spriteName = sprite;
        Place(RectOf(image), center, size);
        return image;
    }
    // Flattens the list into one string in drawing order. Each entry is followed by a space, so
    // expected strings end with one too.
    static std::string Sprites(const std::vector<UIDrawItem>& items) {
        std::string out;
        for (const UIDrawItem& i : items)
            out += std::string(i.kind == UIDrawKind::Text ? i.text : i.sprite) + " ";
        return out;
    }
};

// A parent is drawn before its children and siblings go in order. Canvases are sorted by
// sortOrder, and those with equal order keep the order they were created in.
TEST_F(DrawItemsTest, HierarchyOrderIsDrawingOrderAndSortOrderLayersCanvases) {
    Canvas& top = CreateCanvas("Top", 5);
    Image& a = Add("a", root());
    Add("a1", a.transform());
    Add("b", root());
    Add("popup", top.transform());
    Canvas& same = CreateCanvas("SameOrderLater", 0);
    Add("later", same.transform());
    EXPECT_EQ(Sprites(Collect()), "a a1 b later popup ");
    // The whole subtree moves, so a1 stays right behind its parent.
    a.transform().SetAsLastSibling();
    EXPECT_EQ(Sprites(Collect()), "b a a1 later popup ");
    // Takes effect at the next collection: -1 now puts the popup beneath the canvases at 0.
    top.sortOrder = -1;
    EXPECT_EQ(Sprites(Collect()), "popup b a a1 later ");
}

// Three ways to drop out: an inactive object, which takes its children with it, a disabled
// component and a colour with zero alpha.
TEST_F(DrawItemsTest, InactiveDisabledAndInvisibleGraphicsAreLeftOut) {
    Image& hidden = Add("hidden", root());
    Add("under-hidden", hidden.transform());
    hidden.gameObject().SetActive(false);
    Add("disabled", root()).SetEnabled(false);
    Add("clear", root()).color = glm::vec4(1, 1, 1, 0);
    Add("shown", root());
    EXPECT_EQ(Sprites(Collect()), "shown ");
}

TEST_F(DrawItemsTest, CanvasGroupAlphaMultipliesDownTheTree) {
    Image& outer = Add("outer", root());
    outer.color = glm::vec4(1, 0, 0, 0.8f);
    Image& inner = Add("inner", outer.transform());
    Image& fresh = Add("fresh", inner.transform());
    outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& own = fresh.gameObject().AddComponent<CanvasGroup>();
    own.alpha = 0.9f;
    // Cuts the chain here, so this item gets its own 0.9 instead of 0.9 * 0.25.
    own.ignoreParentGroups = true;

    auto items = Collect();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NEAR(items[0].color.w, 0.4f, 1e-5f);
    EXPECT_NEAR(items[0].color.x, 1.0f, 1e-5f) << "colour is untouched, only alpha fades";
    EXPECT_NEAR(items[1].color.w, 0.25f, 1e-5f);
    EXPECT_NEAR(items[2].color.w, 0.9f, 1e-5f);
    EXPECT_NEAR(CanvasGroup::EffectiveFor(inner.gameObject()).alpha, 0.25f, 1e-5f);

    inner.GetComponent<CanvasGroup>()->SetEnabled(false);
    EXPECT_NEAR(Collect()[1].color.w, 0.5f, 1e-5f) << "a disabled group counts as absent";
}

// A mask clips what is below it, not its own graphic. The outer box spans 540 - 200 to 540 + 200
// across and 760 to 1160 upwards, which is the clip rectangle inner must receive.
TEST_F(DrawItemsTest, MasksClipTheirChildrenToTheirRectangle) {
    Image& outer = Add("outer", root(), {540, 960}, {400, 400});
    outer.gameObject().AddComponent<Mask>();
    Image& inner = Add("inner", outer.transform(), {300, 300}, {200, 200});
    inner.gameObject().AddComponent<RectMask2D>();
    Add("leaf", inner.transform(), {0, 0}, {50, 50});

    auto items = Collect();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].clipped) << "a mask draws itself unclipped by itself";
    ASSERT_TRUE(items[1].clipped);
    EXPECT_EQ(items[1].clipRect, Rect::MinMax({340, 760}, {740, 1160}));
    ASSERT_TRUE(items[2].clipped);
    // The inner box spans (540..740, 960..1160); the overlap of both masks is what is left.
    EXPECT_EQ(items[2].clipRect, Rect::MinMax({540, 960}, {740, 1160}));

    // The mask's own image is no longer drawn, while its children still are.
    outer.GetComponent<Mask>()->showMaskGraphic = false;
    EXPECT_EQ(Sprites(Collect()), "inner leaf ");
}

// The bar covers x from 340 to 740. A quarter of it is 100 units, so the quad ends at 440, and the
// texture range shrinks by the same share to avoid squeezing the picture.
TEST_F(DrawItemsTest, HorizontalAndVerticalFillsCutTheQuad) {
    Image& bar = Add("bar", root(), {540, 960}, {400, 100});
    bar.type = ImageType::Filled;
    bar.SetFillAmount(0.25f);
    UIDrawItem item = Collect()[0];
    EXPECT_NEAR(item.corners[0].x, 340.0f, 1e-3f);
    EXPECT_NEAR(item.corners[3].x, 440.0f, 1e-3f);
    EXPECT_NEAR(item.uvMax.x, 0.25f, 1e-6f);

    bar.fillOrigin = 1;  // from the right
    item = Collect()[0];
    EXPECT_NEAR(item.corners[0].x, 640.0f, 1e-3f);
    EXPECT_NEAR(item.corners[3].x, 740.0f, 1e-3f);
    // Filling from the right keeps the last quarter of the texture, so its range starts at 0.75.
    EXPECT_NEAR(item.uvMin.x, 0.75f, 1e-6f);

    bar.fillMethod = FillMethod::Vertical;
    bar.fillOrigin = 0;
    item = Collect()[0];
    // A vertical fill grows from the bottom edge at 960 - 50 = 910 by a quarter of 100, which puts
    // the top at 935.
    EXPECT_NEAR(item.corners[1].y, 935.0f, 1e-3f);

    // Amounts above 1 are clamped. NaN ends up as 0, so it can't reach the corner positions.
    bar.SetFillAmount(7.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    bar.SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
}

// Font size stays in canvas units, and the canvas scale travels beside it as pixelScale for
// whoever draws the text.
TEST_F(DrawItemsTest, TextItemsCarryScaleAndBestFitSize) {
    Canvas::SetScreenSizeOverride({540, 960});
    Text& label = CreateText("Label", root(), {200, 50}, "hello", 40);
    label.transform().SetLocalEulerAngles({0, 0, 90});
    auto items = Collect();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "hello");
    EXPECT_EQ(items[0].fontSize, 40);
    EXPECT_NEAR(items[0].pixelScale, 0.5f, 1e-5f);
    EXPECT_NEAR(items[0].rotationDegrees, 90.0f, 1e-3f);

    // Ten canvas units of width per point of size, one unit of height per point.
    Text::SetMeasurer([](std::string_view, std::string_view, int size) {
        return glm::vec2(10.0f * static_cast<float>(size), static_cast<float>(size));
    });
    label.bestFit = true;
    label.bestFitMinSize = 8;
    label.bestFitMaxSize = 100;
    // The label is 200 wide and 50 high. Width allows 200 / 10 = 20 and height allows 50, so the
    // tighter limit wins.
    EXPECT_EQ(label.EffectiveFontSize(), 20);
    RectOf(label).SetSizeDelta({2000, 30});
    // Now width would allow 200, but the height of 30 is the limit.
    EXPECT_EQ(label.EffectiveFontSize(), 30);
    RectOf(label).SetSizeDelta({10, 10});
    EXPECT_EQ(label.EffectiveFontSize(), 8) << "never below the minimum";
    // The measurer is static, so it is removed before another test can pick it up.
    Text::SetMeasurer({});
}

TEST_F(DrawItemsTest, BestFitMeasuresEachLineOfABrokenText) {
    // Measurers size one line: a character is `size` wide, a line `size` tall.
    Text::SetMeasurer([](std::string_view text, std::string_view, int size) {
        return glm::vec2(static_cast<float>(text.size() * size), static_cast<float>(size));
    });
    Text& label = CreateText("Label", root(), {400, 200}, "0123456789\n01234", 100);
    label.bestFit = true;
    label.bestFitMinSize = 8;
    label.bestFitMaxSize = 100;
    // The widest line (10 characters) sets the width: 40 fits 400; two lines of 40 fit 200.
    EXPECT_EQ(label.EffectiveFontSize(), 40);
    // The preferred size uses the set font size of 100, not the fitted 40: ten characters make
    // 1000 across and two lines make 200.
    EXPECT_EQ(label.PreferredSize(), glm::vec2(1000.0f, 200.0f));
    Text::SetMeasurer({});
}

// Needs no canvas, just a measurer, hence the plain TEST. The space at a break is dropped,
// existing line breaks stay, and a line that fills the width exactly still fits: "spin and cut" is
// 12 characters at width 12.
TEST(TextWrapTest, BreaksAtTheLastSpaceThatFits) {
    // A character is one unit wide at size 1.
    Text::SetMeasurer([](std::string_view text, std::string_view, int size) {
        return glm::vec2(static_cast<float>(text.size() * size), static_cast<float>(size));
    });
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"fits as it is", 20.0f, "fits as it is"},
        {"spin and cut every zombie", 12.0f, "spin and cut\nevery zombie"},
        {"one two three", 3.0f, "one\ntwo\nthree"},
        {"unbreakable word", 5.0f, "unbreakable\nword"},  // wider than the width: its own line
        {"kept\nbreak and more", 8.0f, "kept\nbreak\nand more"},
        {"", 5.0f, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text::Wrapped(c.text, "", 1, c.width), c.wrapped) << c.text;
    }
    Text::SetMeasurer({});
}

// A second collection into the same vector must replace the items, not append to them. The
// unchanged data pointer and capacity show that the storage was reused, so steady frames don't
// reallocate this list.
TEST_F(DrawItemsTest, SteadyStateCollectionReusesTheVector) {
    for (int i = 0; i < 20; ++i) Add("tile", root(), {50.0f * static_cast<float>(i), 100});
    std::vector<UIDrawItem> items;
    Canvas::CollectAllDrawItems(items);
    const UIDrawItem* storage = items.data();
    const size_t capacity = items.capacity();
    Canvas::CollectAllDrawItems(items);
    EXPECT_EQ(items.size(), 20u);
    EXPECT_EQ(items.data(), storage);
    EXPECT_EQ(items.capacity(), capacity);
}

}  // namespace
}  // namespace engine::testing
