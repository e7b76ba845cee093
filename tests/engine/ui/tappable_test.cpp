/*
 * Builds one screen with buttons, images and world objects in many states, then asks a Tappable
 * query what a tap on them would meet. The fixture constructor lays the screen out afresh for each
 * test, and worldCheck answers for objects outside the canvas. The tests compare status, reason
 * and point by name, check that Point agrees with Check, follow Names while panels open and close,
 * and finally hand Find to a PointerScriptPlayer. Button clicks arrive in one shared counter, so
 * the script test can tell a real press from a reported one.
 */
#include "engine/ui/tappable.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

constexpr int kDropLayer = 10;

// A screen no list of names knows: buttons in every state a finger can meet, a drop place, and
// world objects placed by a stand-in for the game camera.
class TappableTest : public UiTest {
protected:
    TappableTest() {
        query.dropLayers = LayerMask::Of(kDropLayer);
        // Answers by name alone and claims Tappable even for a point under a button or past the
        // screen edge. The query still has to turn those into Covered and OffScreen. An empty
        // result means the object takes no tap.
        query.worldCheck = [this](const GameObject& object) -> std::optional<TapTarget> {
            for (const auto& [name, point] : worldPoints) {
                if (object.name() == name) return TapTarget{TapStatus::Tappable, point, {}};
            }
            return std::nullopt;
        };
        Place(RectOf(Button("playButton", root(), "Play")), {200, 200}, {200, 100});

        Place(RectOf(Button("greyButton", root())), {500, 200}, {200, 100})
            .gameObject()
            .GetComponent<engine::Button>()
            ->interactable = false;

        // Place anchors a rectangle to the lower-left corner of its parent. This panel fills the
        // screen, so its corner is (0, 0) and the buttons inside it can be given in screen
        // coordinates. The other full-screen panels work the same way.
        RectTransform& locked =
            Place(CreateUIObject("lockedPanel", root()), {540, 960}, {1080, 1920});
        locked.gameObject().AddComponent<CanvasGroup>().interactable = false;
        Place(RectOf(Button("lockedButton", locked.transform())), {200, 400}, {200, 100});

        RectTransform& glass =
            Place(CreateUIObject("glassPanel", root()), {540, 960}, {1080, 1920});
        glass.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
        Place(RectOf(Button("glassButton", glass.transform())), {500, 400}, {200, 100});
        // The group on glassPanel lets the pointer through for its children, while ownRules
        // ignores parent groups. That is why glassButton is refused and freeButton, though nested
        // deeper under the same panel, stays tappable.
        RectTransform& own =
            Place(CreateUIObject("ownRules", glass.transform()), {540, 960}, {1080, 1920});
        own.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
        Place(RectOf(Button("freeButton", own.transform())), {800, 400}, {200, 100});

        closed = &Place(CreateUIObject("closedPanel", root()), {540, 960}, {1080, 1920});
        Place(RectOf(Button("backButton", closed->transform())), {200, 600}, {200, 100});
        closed->gameObject().SetActive(false);

        // Created before curtain, so curtain is drawn over it. The 300 by 150 curtain hides the
        // whole 200 by 100 button, and its zero alpha does not stop it from taking the touch.
        Place(RectOf(Button("coveredButton", root())), {500, 600}, {200, 100});
        Place(RectOf(CreateImage("curtain", root(), {10, 10}, glm::vec4(0.0f))), {500, 600},
              {300, 150});

        Place(RectOf(Button("offButton", root())), {-200, 600}, {200, 100});
        Place(RectOf(CreateImage("banner", root(), {10, 10}, glm::vec4(1.0f))), {800, 600},
              {200, 100});

        // Both images sit on the drop layer, yet only benchSlot counts as a target: decal has
        // raycastTarget off, and the layer does not override that.
        Image& slot = CreateImage("benchSlot", root(), {10, 10}, glm::vec4(1.0f));
        slot.gameObject().SetLayer(kDropLayer);
        Place(RectOf(slot), {200, 800}, {150, 150});
        Image& decal = CreateImage("decal", root(), {10, 10}, glm::vec4(1.0f));
        decal.gameObject().SetLayer(kDropLayer);
        decal.raycastTarget = false;
        Place(RectOf(decal), {500, 800}, {150, 150});

        // One name twice: the hidden one first in the hierarchy, the shown one after it.
        Place(RectOf(Button("twinButton", closed->transform())), {800, 800}, {200, 100});
        Place(RectOf(Button("twinButton", root())), {800, 1000}, {200, 100});

        GameObject::Create("worldSlot");
        GameObject::Create("worldUnderUI");
        GameObject::Create("worldFar");
        GameObject::Create("scenery");
        Frame();
    }

    // Inside this class the name Button means this method, so the component type has to be written
    // engine::Button. The size given here is provisional, as callers pass the result on to Place.
    engine::Button& Button(const std::string& name, Transform& parent, std::string label = {}) {
        engine::Button& b = CreateButton(name, parent, {100, 100}, std::move(label));
        b.onClick.Subscribe(this, &TappableTest::OnClick);
        return b;
    }
    void OnClick() { ++clicks; }

    // The lambda in the constructor reads this list when it is called. worldUnderUI shares its
    // point with playButton, and y = 2500 lies past the 1920 high screen.
    std::vector<std::pair<std::string, glm::vec2>> worldPoints{
        {"worldSlot", {900, 1500}}, {"worldUnderUI", {200, 200}}, {"worldFar", {900, 2500}}};
    Tappable query;
    RectTransform* closed = nullptr;
    int clicks = 0;
};

TEST_F(TappableTest, EachElementAnswersWhatATapThereWouldMeet) {
    struct Case {
        const char* name;
        TapStatus status;
        const char* why;
    };
    const Case cases[] = {
        {"playButton", TapStatus::Tappable, ""},
        {"freeButton", TapStatus::Tappable, ""},
        {"benchSlot", TapStatus::Tappable, ""},
        {"twinButton", TapStatus::Tappable, ""},
        {"worldSlot", TapStatus::Tappable, ""},
        {"greyButton", TapStatus::NotInteractable, "it is not interactable"},
        {"lockedButton", TapStatus::NotInteractable,
         "the canvas group on 'lockedPanel' is not interactable"},
        {"glassButton", TapStatus::NotInteractable,
         "the canvas group on 'glassPanel' lets the pointer through"},
        {"banner", TapStatus::NotInteractable, "it takes no pointer events"},
        {"decal", TapStatus::NotInteractable, "it takes no pointer events"},
        {"scenery", TapStatus::NotInteractable, "it takes no pointer events"},
        {"coveredButton", TapStatus::Covered, "'curtain' covers it at (500, 600)"},
        {"worldUnderUI", TapStatus::Covered, "'playButton' covers it at (200, 200)"},
        {"offButton", TapStatus::OffScreen, "it is off screen, at (-200, 600)"},
        {"worldFar", TapStatus::OffScreen, "it is off screen, at (900, 2500)"},
        {"backButton", TapStatus::Hidden, "it is hidden ('closedPanel' is inactive)"},
        {"nothing", TapStatus::Unknown, "no object of the loaded scenes has this name"},
    };
    for (const Case& c : cases) {
        const TapTarget t = query.Find(c.name);
        EXPECT_EQ(t.status, c.status) << c.name << ": " << t.why;
        EXPECT_EQ(t.why, c.why) << c.name;
        // A point is given exactly while the element is on screen.
        const bool onScreen =
            c.status <= TapStatus::NotInteractable && std::string(c.name) != "scenery";
        // The expectation leans on the declaration order of TapStatus: values up to
        // NotInteractable count as on screen, so reordering the enum changes this check. scenery
        // is excepted because worldCheck gives it no point.
        EXPECT_EQ(t.point.has_value(), onScreen) << c.name;
    }
    EXPECT_EQ(query.Find("playButton").point, glm::vec2(200, 200));
    EXPECT_EQ(query.Find("twinButton").point, glm::vec2(800, 1000));
}

// The point without rays is the one Check gives, for every object of a screen with elements in
// every state (covered ones too: only the status needs the ray, not the point).
TEST_F(TappableTest, APointWithoutRaysIsWhereCheckWouldTap) {
    int covered = 0;
    world.ForEachObject([&](const GameObject& object) {
        const TapTarget checked = query.Check(object);
        covered += checked.status == TapStatus::Covered;
        EXPECT_EQ(query.Point(object), checked.point) << object.name() << ": " << checked.why;
    });
    // These are coveredButton and worldUnderUI. Without the count the loop would still pass after
    // a layout change left nothing covered.
    EXPECT_EQ(covered, 2) << "the screen keeps its covered elements";
}

TEST_F(TappableTest, TheListFollowsWhatIsShown) {
    const std::vector<std::string> shown{"benchSlot", "freeButton", "playButton", "twinButton",
                                         "worldSlot"};
    EXPECT_EQ(query.Names(), shown);

    // Both twinButtons are active from here on, yet the name is expected only once in the list.
    closed->gameObject().SetActive(true);
    Frame();
    // The opened panel fills the screen but has no ray target of its own: what lies under it
    // stays tappable, and its button joins the list.
    EXPECT_EQ(query.Names(), (std::vector<std::string>{"backButton", "benchSlot", "freeButton",
                                                       "playButton", "twinButton", "worldSlot"}));

    // A full-screen backdrop drawn last takes every touch: only what is inside it remains.
    Image& backdrop = CreateImage("backdrop", root(), {10, 10}, glm::vec4(0.0f));
    Place(RectOf(backdrop), {540, 960}, {1080, 1920});
    RectTransform& dialog =
        Place(CreateUIObject("dialog", backdrop.transform()), {540, 960}, {400, 400});
    // dialog spans 400 by 400 around (540, 960), so its lower-left corner is (340, 760) and this
    // local (200, 200) is (540, 960) on screen.
    Place(RectOf(Button("okButton", dialog.transform())), {200, 200}, {200, 100});
    Frame();
    EXPECT_EQ(query.Names(), std::vector<std::string>{"okButton"});
    EXPECT_EQ(query.Find("playButton").status, TapStatus::Covered);

    backdrop.gameObject().SetActive(false);
    closed->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(query.Names(), shown);
}

// The script runner, handed the query, presses buttons it has never heard of.
TEST_F(TappableTest, AScriptTapsAFreshlyNamedButtonAndExplainsWhatItCannotReach) {
    Place(RectOf(Button("brandNewButton", root())), {700, 1300}, {200, 100});
    Frame();
    struct Case {
        const char* script;
        int clicks;
        const char* error;
    };
    const Case cases[] = {
        {"tap brandNewButton\nwait 0.1\ntap brandNewButton\n", 2, ""},
        {"tap playButton\n# the panel is closed\ntap backButton\n", 1,
         "s.txt:3: cannot tap 'backButton': it is hidden ('closedPanel' is inactive)"},
        {"wait 0.1\ntap lockedButton\n", 0,
         "s.txt:2: cannot tap 'lockedButton': the canvas group on 'lockedPanel' is not "
         "interactable"},
        {"tap coveredButton\n", 0,
         "s.txt:1: cannot tap 'coveredButton': 'curtain' covers it at (500, 600)"},
        {"drag playButton nowhere\n", 0,
         "s.txt:1: cannot drag 'nowhere': no object of the loaded scenes has this name"},
    };
    for (const Case& c : cases) {
        clicks = 0;
        auto parsed = ParsePointerScript(c.script, "s.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        PointerScriptPlayer player(
            parsed.commands, "s.txt", [this](const std::string& name) { return query.Find(name); },
            [](const std::string&) { return false; });
        // Twenty frames of 1/60 s give a third of a second, enough for the 0.1 s waits (about six
        // frames) and the taps. The cap keeps a script that does not end from hanging the test,
        // and the check of finished() then reports it.
        for (int i = 0; i < 20 && !player.finished(); ++i) {
            player.Step(1.0f / 60.0f);
            Frame();
        }
        // Lifts a touch that a script may have left down, so it cannot leak into the next case. No
        // button lies at (0, 0), so this adds no click.
        Up(glm::vec2(0.0f));
        EXPECT_TRUE(player.finished()) << c.script;
        EXPECT_EQ(player.error(), c.error) << c.script;
        EXPECT_EQ(clicks, c.clicks) << c.script;
    }
}

}  // namespace
}  // namespace engine::testing
