/*
 * Checks which elements a ray at a screen point hits, and in what order. Tests build small
 * overlapping trees of images, and HitsAt turns the result of RaycastAll into a string of names,
 * topmost first. Draw order, canvas order, canvas groups, masks and rotation are then changed one
 * after another, and the same points are asked again.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

class RaycastTest : public UiTest {
protected:
    // The centre is measured from the parent's lower-left corner; the default is the middle of the
    // root.
    Image& Add(const char* name, Transform& parent, glm::vec2 center = {540, 960},
               glm::vec2 size = {200, 200}) {
        Image& image = CreateImage(name, parent, size);
        Place(RectOf(image), center, size);
        return image;
    }
    // Each name is followed by a space, and an empty string means that nothing was hit.
    std::string HitsAt(glm::vec2 p) {
        std::string out;
        for (const RaycastResult& r : events.RaycastAll(p)) out += r.gameObject->name() + " ";
        return out;
    }
};

TEST_F(RaycastTest, TopmostComesFirst) {
    Image& back = Add("back", root());
    Add("child", back.transform(), {100, 100}, {50, 50});
    Add("front", root(), {600, 960});
    // On the x axis back covers 440 to 640, child 515 to 565 and front 500 to 700, so 560 lies in
    // all three and 450 in back alone.
    EXPECT_EQ(HitsAt({560, 960}), "front child back ");
    EXPECT_EQ(HitsAt({450, 960}), "back ");
    back.transform().SetAsLastSibling();
    EXPECT_EQ(HitsAt({560, 960}), "child back front ");
    EXPECT_EQ(HitsAt({900, 100}), "");
}

TEST_F(RaycastTest, HigherSortOrderCanvasesAreHitFirstThenLaterEnabledOnes) {
    Canvas& popup = CreateCanvas("Popup", 10);
    Add("popup", popup.transform());
    Canvas& later = CreateCanvas("Later", 0);
    Add("later", later.transform());
    Add("base", root());
    EXPECT_EQ(HitsAt({540, 960}), "popup later base ");
    popup.sortOrder = -10;
    EXPECT_EQ(HitsAt({540, 960}), "later base popup ");
    popup.gameObject().SetActive(false);
    EXPECT_EQ(HitsAt({540, 960}), "later base ");
}

TEST_F(RaycastTest, SkipsWhatCannotTakeRays) {
    Add("floor", root(), {540, 960}, {1000, 1000});
    Image& glass = Add("glass", root());
    glass.raycastTarget = false;
    EXPECT_EQ(HitsAt({540, 960}), "floor ");

    Image& off = Add("off", root());
    off.SetEnabled(false);
    Image& gone = Add("gone", root());
    gone.gameObject().SetActive(false);
    Image& parentGone = Add("parentGone", root());
    // The orphan is active and enabled itself; only its inactive parent keeps it from being hit.
    Add("orphan", parentGone.transform(), {100, 100});
    parentGone.gameObject().SetActive(false);
    EXPECT_EQ(HitsAt({540, 960}), "floor ");
}

TEST_F(RaycastTest, CanvasGroupsThatDoNotBlockLetRaysThrough) {
    Add("floor", root(), {540, 960}, {1000, 1000});
    Image& panel = Add("panel", root(), {540, 960}, {400, 400});
    Image& button = Add("button", panel.transform(), {200, 200}, {100, 100});
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_EQ(HitsAt({540, 960}), "button panel floor ") << "non-interactable still blocks";
    group.blocksRaycasts = false;
    EXPECT_EQ(HitsAt({540, 960}), "floor ");
    auto& own = button.gameObject().AddComponent<CanvasGroup>();
    // The button's own group now decides for it, so the panel's group no longer lets rays through
    // it.
    own.ignoreParentGroups = true;
    EXPECT_EQ(HitsAt({540, 960}), "button floor ");
    group.SetEnabled(false);
    EXPECT_EQ(HitsAt({540, 960}), "button panel floor ");
}

TEST_F(RaycastTest, MasksClipHitsOnTheirChildren) {
    Image& window = Add("window", root(), {540, 960}, {200, 200});
    window.gameObject().AddComponent<Mask>();
    // A long content strip that sticks out of the window on the right.
    Add("content", window.transform(), {300, 100}, {400, 50});
    EXPECT_EQ(HitsAt({600, 960}), "content window ");
    // The content spans 540 to 940 and the window 440 to 640, so 700 is on the content but clipped
    // away.
    EXPECT_EQ(HitsAt({700, 960}), "") << "outside the window the content cannot be touched";

    window.raycastTarget = false;
    // With the first mask off, the clipping below can come only from the RectMask2D.
    window.GetComponent<Mask>()->SetEnabled(false);
    window.gameObject().AddComponent<RectMask2D>();
    EXPECT_EQ(HitsAt({600, 960}), "content ");
    EXPECT_EQ(HitsAt({700, 960}), "");
}

TEST_F(RaycastTest, TurnedElementsAreHitByTheirShape) {
    Image& diamond = Add("diamond", root(), {540, 960}, {100, 100});
    diamond.transform().SetLocalEulerAngles({0, 0, 45});
    // Turned by 45 degrees, the corner reaches 70.7 above the centre. This point is 65 above it,
    // outside the unturned box but inside the diamond.
    EXPECT_EQ(HitsAt({540, 1025}), "diamond ");
    // The opposite case: 48 off on both axes is inside the unturned box, but 48 + 48 = 96 is more
    // than the diamond's 70.7.
    EXPECT_EQ(HitsAt({588, 1008}), "");
    diamond.transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(HitsAt({540, 960}), "") << "a collapsed element takes no rays";
}

}  // namespace
}  // namespace engine::testing
