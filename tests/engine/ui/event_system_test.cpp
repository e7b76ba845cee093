/*
 * Feeds touches to the event system and checks which handlers hear about them, and in what order.
 * A test places elements, presses, moves and releases through the fixture's helpers, and the
 * handler components write lines to a shared log that the test compares with an expected string.
 * The log belongs to the fixture and is reached through a global pointer, so the handlers can run
 * only while a fixture exists. Tests with a Button count its onClick calls or read its tint
 * instead.
 */
#include "engine/ui/event_system.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

// Set by the EventSystemTest constructor and cleared by its destructor. The handlers dereference
// it without a check, so it must point at a live log whenever an event is delivered.
std::vector<std::string>* gLog = nullptr;

// Logs every pointer event it gets as "<event> <object>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnBeginDrag(PointerEventData& e) override {
        Log("begin-drag");
        beginPress = e.pressPosition;
    }
    void OnDrag(PointerEventData& e) override {
        Log("drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Log("end-drag"); }
    void OnDrop(PointerEventData&) override { Log("drop"); }

    // The press position as told at the start of the drag. It is the point of the down, not the
    // point where the threshold was passed: (300, 300) in the drag test, though that drag begins
    // at (312, 300).
    glm::vec2 beginPress{0.0f};
    glm::vec2 lastDelta{0.0f};

private:
    void Log(const char* what) { gLog->push_back(std::string(what) + " " + name()); }
};

// Only taps, as a label under a button would be.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { gLog->push_back("click " + name()); }
};

class EventSystemTest : public UiTest {
protected:
    EventSystemTest() { gLog = &log; }
    ~EventSystemTest() override { gLog = nullptr; }

    // Centres are measured from the parent's lower-left corner: a label at (100, 180) in a 200
    // wide card centred on (300, 300) is tapped at (300, 380). The image gives the pointer
    // something to hit, and the handler sits on the same object.
    template <typename H = Recorder>
    H& Add(const char* name, Transform& parent, glm::vec2 center, glm::vec2 size = {200, 200}) {
        Image& image = CreateImage(name, parent, size);
        Place(RectOf(image), center, size);
        return image.gameObject().AddComponent<H>();
    }
    // Reading empties the log, so a test compares only what has happened since its last call.
    std::string Log() {
        std::string out;
        for (const std::string& s : log) out += s + "; ";
        log.clear();
        return out;
    }

    std::vector<std::string> log;
};

TEST_F(EventSystemTest, PressAndReleaseOnOneElementClicks) {
    Add("a", root(), {300, 300});
    Tap({300, 300});
    EXPECT_EQ(Log(), "enter a; down a; up a; click a; exit a; ");
}

TEST_F(EventSystemTest, ReleasingOverAnotherElementDoesNotClick) {
    Add("a", root(), {300, 300});
    Add("b", root(), {300, 600});
    events.pixelDragThreshold = 1000.0f;  // keep drags out of this one
    Down({300, 300});
    Move({300, 600});
    Up({300, 600});
    // The up goes to the element that took the down, although the pointer is over the other one by
    // then.
    EXPECT_EQ(Log(), "enter a; down a; exit a; enter b; up a; exit b; ");
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    Recorder& card = Add("card", root(), {300, 300});
    Image& icon = CreateImage("icon", card.transform(), {50, 50});  // no handlers of its own
    Place(RectOf(icon), {100, 100}, {50, 50});
    Add<ClickOnly>("label", card.transform(), {100, 180}, {50, 20});

    // This point hits the icon, which lies at (100, 100) inside the card, and the events climb
    // from there to the card.
    Tap({300, 300});
    EXPECT_EQ(Log(), "enter card; down card; up card; click card; exit card; ");
    // The label handles clicks but was never pressed (the card took the down), so no click.
    Tap({300, 380});
    EXPECT_EQ(Log(), "enter card; down card; up card; exit card; ");
    EXPECT_EQ(events.pointerEventData().pointerPress.Get(), nullptr) << "cleared after release";
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsWithADrop) {
    Add("card", root(), {300, 300});
    Add("slot", root(), {300, 800});
    events.pixelDragThreshold = 10.0f;
    Down({300, 300});
    Move({306, 300});
    EXPECT_EQ(Log(), "enter card; down card; ") << "six pixels are not a drag yet";
    // Twelve pixels from the press is past the threshold of ten; the begin and the first drag
    // arrive in the same move.
    Move({312, 300});
    EXPECT_EQ(Log(), "begin-drag card; drag card; ");
    EXPECT_EQ(events.pointerEventData().dragging, true);
    Move({300, 800});
    // Hover changes come before the drag event, and the drag stays with the card while the pointer
    // is over the slot.
    EXPECT_EQ(Log(), "exit card; enter slot; drag card; ");
    Up({300, 800});
    // The slot hears of the drop before the card hears that its drag has ended.
    EXPECT_EQ(Log(), "up card; drop slot; end-drag card; exit slot; ");
    auto* card = world.Find("card")->GetComponent<Recorder>();
    EXPECT_EQ(card->beginPress, glm::vec2(300, 300));
}

TEST_F(EventSystemTest, ADragBackToThePressedElementStillGivesNoClick) {
    Add("card", root(), {300, 300});
    Down({300, 300});
    Move({350, 300});
    Move({300, 300});
    // The card itself lies under the pointer at release, so it is its own drop target.
    Up({300, 300});
    EXPECT_EQ(Log(),
              "enter card; down card; begin-drag card; drag card; drag card; up card; "
              "drop card; end-drag card; exit card; ");
}

TEST_F(EventSystemTest, ADragTakesThePressFromAButtonInsideADraggableArea) {
    Recorder& list = Add("list", root(), {540, 960}, {600, 600});
    Button& button = CreateButton("button", list.transform(), {100, 100});
    // (300, 300) is the middle of the 600 wide list, which puts the button at (540, 960) on
    // screen.
    Place(RectOf(button), {300, 300}, {100, 100});
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Down({540, 960});
    // The button has the press, but the drag goes to the list, so this one touch has two owners
    // until the drag begins.
    Move({540, 1060});
    EXPECT_FALSE(button.isPressed()) << "the button was told the press is over";
    // The release is over the button again, so only the drag can be the reason that no click
    // comes.
    Up({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(Log().find("begin-drag list"), std::string::npos);
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhileInteractable) {
    Image& panel = CreateImage("panel", root(), {800, 800});
    Button& button = CreateButton("button", panel.transform(), {200, 100}, "Buy");
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });
    const glm::vec2 center(540, 960);

    Tap(center);
    EXPECT_EQ(clicks, 1) << "a tap on the label reaches the button";
    // Each of the next three taps has a single cause to fail: the setting before it is restored
    // first.
    button.interactable = false;
    Tap(center);
    button.interactable = true;
    button.SetEnabled(false);
    Tap(center);
    button.SetEnabled(true);
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap(center);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events.IsPointerOverUI(center)) << "a non-interactable group still blocks";
    group.interactable = true;
    Tap(center);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, DisabledButtonTintsDisabled) {
    Button& button = CreateButton("button", root(), {200, 100});
    auto* image = button.GetComponent<Image>();
    button.interactable = false;
    Frame();
    EXPECT_EQ(image->tint(), button.colors.disabledColor);
    button.interactable = true;
    Down({540, 960});
    EXPECT_EQ(image->tint(), button.colors.pressedColor);
    Up({540, 960});
    EXPECT_EQ(image->tint(), button.colors.normalColor);
}

TEST_F(EventSystemTest, ACancelledTouchReleasesWithoutClickOrDrop) {
    Add("a", root(), {300, 300});
    Down({300, 300});
    Input::FeedCancel();
    // The cancel is only queued as input above; the event system acts on it during this frame.
    Frame();
    EXPECT_EQ(Log(), "enter a; down a; up a; exit a; ");
}

TEST_F(EventSystemTest, AnElementTurnedOffOrDestroyedDuringThePressGetsNothingMore) {
    Recorder& a = Add("a", root(), {300, 300});
    Down({300, 300});
    a.gameObject().SetActive(false);
    Up({300, 300});
    EXPECT_EQ(Log(), "enter a; down a; ");

    // The first element is inactive by now, so the new one at the same spot is the one that gets
    // hit.
    Recorder& b = Add("b", root(), {300, 300});
    Down({300, 300});
    Destroy(b.gameObject());
    Move({300, 300});  // the destroy takes effect at the end of this frame
    Up({300, 300});
    Tap({300, 300});
    EXPECT_EQ(Log(), "enter b; down b; ");
}

TEST_F(EventSystemTest, PointerOverUiFollowsTheTouch) {
    Add("a", root(), {300, 300});
    Frame();
    EXPECT_FALSE(events.IsPointerOverUI()) << "no touch";
    Down({300, 300});
    EXPECT_TRUE(events.IsPointerOverUI());
    Move({900, 1800});
    EXPECT_FALSE(events.IsPointerOverUI());
    // With a point given, the answer is about that point and not about the touch, which is now at
    // (900, 1800).
    EXPECT_TRUE(events.IsPointerOverUI({300, 300}));
    EXPECT_EQ(EventSystem::Current(), &events);
}

}  // namespace
}  // namespace engine::testing
