/*
 * Checks how anchors, pivot, size and anchored position combine into a rectangle, and how they
 * stay in step with the Transform on the same object. The fixture places a parent of 1000 by 500
 * centred on (540, 960) and gives it one child, which the tests then configure. Some tests set the
 * rectangle's values and read the resulting box or world position; others move, resize or reparent
 * through the transforms and read back the anchored position.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

// Expects instead of asserting, so a failure on one axis does not hide the other or stop the
// remaining cases.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RectTransformTest : public UiTest {
protected:
    RectTransformTest() {
        parent = &Place(CreateUIObject("Parent", root()), {540.0f, 960.0f}, {1000.0f, 500.0f});
        child = &CreateUIObject("Child", parent->transform());
    }
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangleInTheParent) {
    // The size is the anchored span of the parent plus sizeDelta. The pivot lands on the anchors'
    // reference point plus anchoredPosition, and the lower-left corner is that point less pivot *
    // size. For the row hanging from its top, the size is (1000 - 100, 0 + 80) = (900, 80), the
    // pivot is at (0, 40), and the corner is (0 - 450, 40 - 80) = (-450, -40).
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        glm::vec2 expectedMin, expectedSize;
    };
    // The parent's rectangle runs from (-500, -250) to (500, 250) around its pivot.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {-50, -25},
         {100, 50}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {10, 20},
         {-490, -230},
         {100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {390, 180}, {100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-500, -250}, {1000, 500}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -20},
         {0, 0},
         {-480, -240},
         {960, 480}},
        {"row stretched, hanging from its top",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 1},
         {-100, 80},
         {0, 40},
         {-450, -40},
         {900, 80}},
        {"off-centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {200, 100},
         {0, 0},
         {-50, -75},
         {200, 100}},
    };
    for (const Case& c : cases) {
        // The cases share one child, so all four values are set each time and nothing carries over
        // from the case before.
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        const Rect r = child->rectInParent();
        ExpectNear(r.position, c.expectedMin, c.name);
        ExpectNear(r.size, c.expectedSize, c.name);
        // The pivot is the local origin, so the own-space rectangle is the same box shifted.
        ExpectNear(child->rect().size, c.expectedSize, c.name);
        // With pivot (0.25, 0.75) and size (200, 100), the box starts at (-50, -75) from its own
        // origin.
        ExpectNear(child->rect().position, -c.pivot * c.expectedSize, c.name);
    }
}

TEST_F(RectTransformTest, WorldCornersFollowRotationAndScaleAboutThePivot) {
    Place(*child, {1000.0f, 500.0f}, {100.0f, 50.0f});  // at the parent's top-right corner
    // Changing the pivot keeps the anchored position, so the pivot stays on the parent's corner
    // and the box shifts around it.
    child->SetPivot({0.0f, 0.0f});
    child->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    child->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // Corners run from bottom-left through top-left and top-right to bottom-right. The turn by 90
    // degrees and the scale of 2 make the width of 100 point 200 up, and the height of 50 point
    // 100 to the left.
    const auto corners = child->GetWorldCorners();
    // Parent centre (540, 960) + its top-right (500, 250): the pivot in the world.
    const glm::vec2 pivot(1040.0f, 1210.0f);
    ExpectNear(glm::vec2(corners[0]), pivot, "bottom-left");
    ExpectNear(glm::vec2(corners[3]), pivot + glm::vec2(0.0f, 200.0f),
               "bottom-right: x turned to y");
    ExpectNear(glm::vec2(corners[1]), pivot + glm::vec2(-100.0f, 0.0f), "top-left: y turned to -x");
    const Rect bounds = child->ScreenBounds();
    ExpectNear(bounds.size, {100.0f, 200.0f}, "bounds");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Place(*child, {100.0f, 100.0f}, {10.0f, 10.0f});
    const glm::vec3 before = child->transform().position();
    // The move goes through the Transform, so the anchored position has to be derived from it:
    // (100 + 30, 100 - 40) = (130, 60).
    child->transform().SetPosition(before + glm::vec3(30.0f, -40.0f, 0.0f));
    ExpectNear(child->anchoredPosition(), {130.0f, 60.0f}, "after a world move");
    child->transform().SetLocalPosition(child->transform().localPosition() + glm::vec3(5, 5, 0));
    ExpectNear(child->anchoredPosition(), {135.0f, 65.0f}, "after a local move");
}

TEST_F(RectTransformTest, ParentResizeKeepsTheAnchoredPositionAndMovesTheObject) {
    child->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    child->SetAnchoredPosition({-10.0f, -10.0f});
    // The distance to the anchor is what is kept, so the child follows the parent's corner from
    // (1030, 1200) to (830, 1150) in the world.
    parent->SetSizeDelta({600.0f, 400.0f});
    ExpectNear(child->anchoredPosition(), {-10.0f, -10.0f}, "anchored position");
    // Parent's top-right is now (300, 200) from its centre (540, 960).
    ExpectNear(glm::vec2(child->transform().position()), {830.0f, 1150.0f}, "world position");
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPositionAndRederivesTheAnchoredPosition) {
    RectTransform& other =
        Place(CreateUIObject("Other", root()), {200.0f, 300.0f}, {100.0f, 100.0f});
    Place(*child, {600.0f, 300.0f}, {10.0f, 10.0f});
    const glm::vec3 world = child->transform().position();
    // The true asks to keep the world position, here (640, 1010). The anchors keep their fractions
    // but now refer to the new parent, so the anchored position has to change to (490, 760).
    child->transform().SetParent(&other.transform(), true);
    ExpectNear(glm::vec2(child->transform().position()), glm::vec2(world), "same place on screen");
    // Anchors at the new parent's bottom-left corner, (150, 250) on screen.
    ExpectNear(child->anchoredPosition(), glm::vec2(world) - glm::vec2(150.0f, 250.0f), "anchored");
    child->SetAnchoredPosition({0.0f, 0.0f});
    ExpectNear(glm::vec2(child->transform().position()), {150.0f, 250.0f}, "snapped to the corner");
}

TEST_F(RectTransformTest, OffsetsDescribeTheEdgesOfAStretchedRectangle) {
    child->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // An uneven pivot shows that offsets describe edges only: the results below do not depend on
    // it.
    child->SetPivot({0.3f, 0.6f});
    child->SetOffsetMin({10.0f, 20.0f});
    // Offsets are signed distances from the parent's matching corner, so moving the upper right
    // edges inward takes negative values: 500 - 30 = 470 and 250 - 40 = 210. Setting them must
    // leave the min edges where they were.
    child->SetOffsetMax({-30.0f, -40.0f});
    const Rect r = child->rectInParent();
    ExpectNear(r.min(), {-490.0f, -230.0f}, "min edge");
    ExpectNear(r.max(), {470.0f, 210.0f}, "max edge");
    ExpectNear(child->offsetMin(), {10.0f, 20.0f}, "offsetMin");
    ExpectNear(child->offsetMax(), {-30.0f, -40.0f}, "offsetMax");
    child->SetOffsetMin({0.0f, 0.0f});
    child->SetOffsetMax({0.0f, 0.0f});
    ExpectNear(child->rectInParent().size, {1000.0f, 500.0f}, "zero offsets fill the parent");
}

TEST_F(RectTransformTest, InsetFromAParentEdge) {
    // The axis is 0 for x and 1 for y and picks the component to check; the other axis is not
    // looked at. For the right and top edges the size counts too: 500 - 10 - 100 = 390 and 250 -
    // 20 - 50 = 180.
    struct Case {
        RectTransform::Edge edge;
        float inset, size;
        int axis;
        float expectedMin;
    };
    const Case cases[] = {
        {RectTransform::Edge::Left, 10.0f, 100.0f, 0, -490.0f},
        {RectTransform::Edge::Right, 10.0f, 100.0f, 0, 390.0f},
        {RectTransform::Edge::Top, 20.0f, 50.0f, 1, 180.0f},
        {RectTransform::Edge::Bottom, 20.0f, 50.0f, 1, -230.0f},
    };
    for (const Case& c : cases) {
        // Off-centre on both axes, so an inset measured to the pivot instead of the edge would
        // give a wrong minimum.
        child->SetPivot({0.2f, 0.7f});
        child->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
        const Rect r = child->rectInParent();
        EXPECT_NEAR(r.position[c.axis], c.expectedMin, 1e-3f) << static_cast<int>(c.edge);
        EXPECT_NEAR(r.size[c.axis], c.size, 1e-3f) << static_cast<int>(c.edge);
    }
}

}  // namespace
}  // namespace engine::testing
