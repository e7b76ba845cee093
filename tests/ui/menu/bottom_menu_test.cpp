// The menu's bottom menu on the assembled main scene: tabs, slides of the sub-screens, the
// highlight, the note of the tabs without a screen, the main menu's per-second tick and the
// tab animations.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/ui/screens_fixture.h"
#include "ui/menu/bottom_menu_controller.h"
#include "ui/menu/bottom_menu_toast.h"

namespace {

using Type = UI::BottomMenuController::PanelType;

// Counts raises of the events a test listens to.
struct Counter {
    int ticks = 0;
    int shown = 0;
    // Kept as a list in the order raised, repeats included, so a test can compare the whole
    // sequence and notice a selection too many.
    std::vector<Type> activated;
    void Tick() { ++ticks; }
    void Shown() { ++shown; }
    void Activated(Type type) { activated.push_back(type); }
};

// Each test starts from a fresh launch to the menu. Taps go through the screens by tab name, while
// the checks read the controller and the panels directly.
class BottomMenuTest : public ScreensTest {
protected:
    void SetUp() override { LaunchToMenu(); }
    // Runs after every test, subscribed or not, so unsubscribing a handler that was never added
    // has to be harmless. The counter is a member of the fixture and must be off the events before
    // it dies with it. The pointers are checked because a test may end with no controller or main
    // menu.
    void TearDown() override {
        if (UI::BottomMenuController* c = controller())
            c->OnPanelActivated.Unsubscribe(&counter, &Counter::Activated);
        if (UI::MainMenu* menu = screens.mainMenu.Get()) {
            menu->onMainMenuUpdatePerSecond.Unsubscribe(&counter, &Counter::Tick);
            menu->OnPanelShown.Unsubscribe(&counter, &Counter::Shown);
        }
    }

    UI::BottomMenuController* controller() const { return screens.bottomMenuController.Get(); }
    // Meaningful only for the three tabs that own a screen: Shop and Event fall into the default
    // and give the main menu.
    UI::UIPanel* SubScreen(Type type) const {
        switch (type) {
            case Type::Inventory:
                return screens.inventoryPanel.Get();
            case Type::Upgrade:
                return screens.upgradePanel.Get();
            default:
                return screens.mainMenu.Get();
        }
    }
    // Zero is a panel's place on screen. A panel that has slid away rests one full width to the
    // left (negative) or right (positive).
    static float X(const UI::UIPanel& panel) {
        return panel.GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
    static const char* TabName(Type type) {
        switch (type) {
            case Type::Shop:
                return "tabShop";
            case Type::Inventory:
                return "tabInventory";
            case Type::MainMenu:
                return "tabMainMenu";
            case Type::Upgrade:
                return "tabUpgrade";
            case Type::Event:
                return "tabEvent";
        }
        return "";
    }
    // The sub-screens' horizontal positions, in the order main menu, inventory, upgrade.
    std::vector<float> Positions() const {
        // All three panels are dereferenced, so they must exist. Tests compare the result exactly,
        // which makes even a tiny slide a failure.
        return {X(*screens.mainMenu), X(*screens.inventoryPanel), X(*screens.upgradePanel)};
    }

    Counter counter;
};

TEST_F(BottomMenuTest, StartsOnTheMainMenuWithEveryTabTappable) {
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(controller()->SelectedTab(), Type::MainMenu);
    EXPECT_EQ(controller()->ActivePanel(), screens.mainMenu.Get());
    EXPECT_TRUE(screens.mainMenu->IsShown());
    EXPECT_FALSE(screens.inventoryPanel->IsShown());
    EXPECT_FALSE(screens.upgradePanel->IsShown());
    for (Type type : {Type::Shop, Type::Inventory, Type::MainMenu, Type::Upgrade, Type::Event}) {
        EXPECT_TRUE(PointOf(TabName(type)).has_value()) << TabName(type);
    }
    // The start button stays where the automatic player's seeded runs tap it.
    const std::optional<glm::vec2> play = PointOf("startBattleButton");
    ASSERT_TRUE(play.has_value());
    EXPECT_NEAR(play->x, 540.0f, 0.5f);
    EXPECT_NEAR(play->y, 400.0f, 0.5f);
}

TEST_F(BottomMenuTest, SubScreensSlideInTheDirectionOfTheirOrder) {
    struct Case {
        Type from;
        Type to;
        // The sign of the old sub-screen's position once it has left; the new one enters from
        // the other side.
        float leavesTowards;
    };
    // The screens lie from left to right as inventory, main menu, upgrade. Going to a screen
    // further right pushes the old one out to the left, so main menu to upgrade and inventory to
    // upgrade both have -1. The cases also form a chain: each one starts on the screen where the
    // previous one ended.
    const Case cases[] = {
        {Type::MainMenu, Type::Upgrade, -1.0f},  {Type::Upgrade, Type::MainMenu, 1.0f},
        {Type::MainMenu, Type::Inventory, 1.0f}, {Type::Inventory, Type::Upgrade, -1.0f},
        {Type::Upgrade, Type::Inventory, 1.0f},  {Type::Inventory, Type::MainMenu, -1.0f},
    };
    for (const Case& c : cases) {
        // Because the cases are chained, this taps the tab whose screen is already up. The half
        // second lets any movement end before the positions are measured.
        Tap(TabName(c.from));
        Run(0.5f);
        ASSERT_EQ(controller()->ActivePanel(), SubScreen(c.from));
        const UI::UIPanel& oldPanel = *SubScreen(c.from);
        const UI::UIPanel& newPanel = *SubScreen(c.to);
        // Taken from the old panel itself, so the expected resting place holds for whatever width
        // the canvas gives it.
        const float width = oldPanel.GetComponent<engine::RectTransform>()->rect().width();
        const std::string what = std::string(TabName(c.from)) + " -> " + TabName(c.to);

        Tap(TabName(c.to));
        // Halfway: both are on their way, on opposite sides of the screen.
        Run(0.08f);
        // Multiplying by the sign lets one pair of checks serve both directions: leaving left, an
        // old position of -300 times -1 is 300, above zero, while the new panel at 700 gives -700,
        // below zero.
        EXPECT_GT(X(oldPanel) * c.leavesTowards, 0.0f) << what;
        EXPECT_LT(X(newPanel) * c.leavesTowards, 0.0f) << what;
        EXPECT_LT(std::abs(X(newPanel)), width) << what;
        // Together with the 0.08 s before it, this gives the slide 0.38 s to finish, after which
        // both positions must be exact.
        Run(0.3f);
        EXPECT_FLOAT_EQ(X(oldPanel), c.leavesTowards * width) << what;
        EXPECT_FLOAT_EQ(X(newPanel), 0.0f) << what;
        // The old one is slid away, not hidden.
        EXPECT_TRUE(oldPanel.IsShown()) << what;
        EXPECT_TRUE(newPanel.IsShown()) << what;
        EXPECT_EQ(controller()->ActivePanel(), &newPanel) << what;
    }
}

TEST_F(BottomMenuTest, TheShownSubScreensTabShowsItAgainWithoutASlide) {
    controller()->OnPanelActivated.Subscribe(&counter, &Counter::Activated);
    screens.mainMenu->OnPanelShown.Subscribe(&counter, &Counter::Shown);
    for (int round = 1; round <= 2; ++round) {
        Tap("tabMainMenu");
        // Positions are checked on every frame, not just at the end, because a slide that ran and
        // came back would leave the same final values.
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
        }
        EXPECT_EQ(counter.shown, round);
        // Each tap on the tab raises the event once more, even though its screen is already shown:
        // after round 2 the list is two MainMenu entries.
        EXPECT_EQ(counter.activated, std::vector<Type>(static_cast<size_t>(round), Type::MainMenu));
    }
}

TEST_F(BottomMenuTest, ShopAndEventMoveOnlyTheTabRowAndTheHighlight) {
    const Type cases[] = {Type::Shop, Type::Event};
    for (Type type : cases) {
        // Puts the inventory up before each case. In the second round the selected tab is still
        // Shop, so this also moves the highlight back before Event is tried.
        Tap("tabInventory");
        Run(0.5f);
        const std::vector<float> before = Positions();
        // Subscribed only after the inventory tap, so that the tap's own activation is not in the
        // list. The clear drops the Shop entry left by the first round.
        controller()->OnPanelActivated.Subscribe(&counter, &Counter::Activated);
        counter.activated.clear();

        Tap(TabName(type));
        Run(0.5f);
        // Taken off in each round, since the loop subscribes again and a handler added twice could
        // record one tap twice.
        controller()->OnPanelActivated.Unsubscribe(&counter, &Counter::Activated);
        EXPECT_EQ(counter.activated, std::vector<Type>{type});
        EXPECT_EQ(controller()->SelectedTab(), type);
        EXPECT_EQ(controller()->ActivePanel(), screens.inventoryPanel.Get());
        EXPECT_EQ(Positions(), before);
        EXPECT_TRUE(screens.inventoryPanel->IsShown());
        // The highlight sits in the chosen tab, which has widened to the selected width.
        engine::GameObject* tab = engine::World::Current()->Find(TabName(type));
        ASSERT_NE(tab, nullptr);
        // The highlight is moved by giving it a new parent, so its tab is read from the hierarchy
        // and not from a position.
        EXPECT_EQ(controller()->pivot->transform().parent(), &tab->transform());
        const auto* button = tab->GetComponent<UI::BottomMenuButton>();
        // The layout element holds the width the row uses now; the button's own preferredWidth is
        // the target for a selected tab.
        EXPECT_FLOAT_EQ(button->layoutElement->preferredWidth, button->preferredWidth);
        // Inventory belongs in this list although its screen is still the active one: its tab must
        // have narrowed back, because width follows the selected tab and not the shown screen.
        for (Type other : {Type::Inventory, Type::MainMenu, Type::Upgrade}) {
            const auto* rest = engine::World::Current()
                                   ->Find(TabName(other))
                                   ->GetComponent<UI::BottomMenuButton>();
            EXPECT_FLOAT_EQ(rest->layoutElement->preferredWidth, rest->startWidth())
                << TabName(other);
        }
    }
}

TEST_F(BottomMenuTest, TabsWithoutAScreenSayComingSoonForAMomentOfRealTime) {
    auto* toast = controller()->GetComponent<UI::BottomMenuToast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->IsShowing());
    Tap("tabShop");
    EXPECT_TRUE(toast->IsShowing());
    // Real time: a paused game still takes the note away.
    engine::Time::SetTimeScale(0.0f);
    // The note must still be up after 1.2 s and gone after 1.7 s. With a time scale of 0, a wait
    // counted in game time would never end.
    Run(1.2f);
    EXPECT_TRUE(toast->IsShowing());
    Run(0.5f);
    EXPECT_FALSE(toast->IsShowing());
    engine::Time::SetTimeScale(1.0f);
    // A tab with a screen takes it away at once.
    Tap("tabEvent");
    EXPECT_TRUE(toast->IsShowing());
    Tap("tabInventory");
    // No time is run between the two taps, so it is the tap on a tab with a screen that removes
    // the note and not its timer.
    EXPECT_FALSE(toast->IsShowing());
}

TEST_F(BottomMenuTest, DisablePanelLeavesOnlyTheMainMenuShownAndHidesTheHighlight) {
    Tap("tabUpgrade");
    Run(0.5f);
    ASSERT_TRUE(screens.upgradePanel->IsShown());
    // Called with the upgrade screen up, when the main menu has slid aside but still counts as
    // shown; the call has to sort out all three panels.
    controller()->DisablePanel();
    EXPECT_TRUE(screens.mainMenu->IsShown());
    EXPECT_FALSE(screens.inventoryPanel->IsShown());
    EXPECT_FALSE(screens.upgradePanel->IsShown());
    EXPECT_FALSE(controller()->pivot->gameObject().activeSelf());
}

TEST_F(BottomMenuTest, TheMainMenuTicksAtOnceAndThenEveryRealSecondWhileShown) {
    UI::MainMenu& menu = *screens.mainMenu;
    menu.onMainMenuUpdatePerSecond.Subscribe(&counter, &Counter::Tick);
    // The launch has already started the tick. Hiding in the same frame as subscribing means that
    // any tick counted in the next 2.5 s comes from a routine that was not stopped.
    menu.HidePanel(true);
    EXPECT_FALSE(menu.IsTicking());
    Run(2.5f);
    EXPECT_EQ(counter.ticks, 0);

    menu.ShowPanel();
    // The first tick comes from inside ShowPanel, before a frame has run.
    EXPECT_EQ(counter.ticks, 1);
    EXPECT_TRUE(menu.IsTicking());
    Run(0.9f);
    EXPECT_EQ(counter.ticks, 1);
    // 1.1 s after the show, just past the first full second, so exactly one more tick is due.
    Run(0.2f);
    EXPECT_EQ(counter.ticks, 2);
    // Time scale 0 does not slow it.
    engine::Time::SetTimeScale(0.0f);
    // Takes the real time since the show from 1.1 s to 3.1 s. The marks at 2 s and 3 s pass, which
    // brings the count from 2 to 4.
    Run(2.0f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(counter.ticks, 4);

    // Shown again while shown: the tick starts over, still one routine.
    menu.ShowPanel();
    // Sampling half a second after the new show keeps the window from 0.5 s to 1.5 s clear of its
    // tick times. Only the tick at 1 s falls inside; an old routine still running would add its
    // own at about 0.9 s and make two.
    Run(0.5f);
    const int afterShow = counter.ticks;
    Run(1.0f);
    EXPECT_EQ(counter.ticks, afterShow + 1);

    // Going into a battle hides the menu screen, and the tick stops with it.
    menu.HidePanel(true);
    const int atHide = counter.ticks;
    Run(3.0f);
    EXPECT_EQ(counter.ticks, atHide);
}

TEST_F(BottomMenuTest, AShowDoesNotStopARunningHideNorAHideARunningShow) {
    auto* tab = engine::World::Current()->Find("tabUpgrade")->GetComponent<UI::BottomMenuButton>();
    ASSERT_NE(tab, nullptr);
    struct Case {
        bool showFirst;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        if (c.showFirst) {
            tab->Show();
            tab->Hide();
        } else {
            tab->Hide();
            tab->Show();
        }
        // One frame is enough to have both animations under way, and they must then run side by
        // side whichever was started first.
        Step();
        EXPECT_TRUE(tab->IsShowing()) << c.showFirst;
        EXPECT_TRUE(tab->IsHiding()) << c.showFirst;
        Run(0.3f);
        EXPECT_FALSE(tab->IsShowing());
        EXPECT_FALSE(tab->IsHiding());
    }
    // A second Show replaces the first one's animation.
    tab->Show();
    // The first animation has to be running when the second Show arrives, otherwise nothing would
    // be replaced.
    Step();
    tab->Show();
    Run(0.3f);
    EXPECT_FLOAT_EQ(tab->layoutElement->preferredWidth, tab->preferredWidth);
    EXPECT_FLOAT_EQ(tab->infoText->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(tab->icon->transform().localPosition().y, UI::BottomMenuButton::kIconLift);
    // Sets the resting values at once: the checks below follow without a frame in between.
    tab->HideStatic();
    EXPECT_FLOAT_EQ(tab->layoutElement->preferredWidth, tab->startWidth());
    EXPECT_FLOAT_EQ(tab->mask->preferredWidth, tab->startWidth());
    EXPECT_FLOAT_EQ(tab->infoText->transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(tab->icon->transform().localPosition().y, 0.0f);
}

TEST_F(BottomMenuTest, TheGemLabelFollowsTheWallet) {
    UI::GemPanel& gems = *screens.gemPanel;
    Wallet& wallet = *harness.scene().battlefield.wallet;
    struct Case {
        float credit;
        const char* shown;
    };
    // The credits add up over the cases: 25, then 25 + 1475 = 1500 shown as 1.50K, then 1500 - 500
    // = 1000 shown as 1.00K. The first case relies on a wallet that starts with no gems.
    const Case cases[] = {{25.0f, "25"}, {1475.0f, "1.50K"}, {-500.0f, "1.00K"}};
    for (const Case& c : cases) {
        // The label is read straight after the credit, so it has to change during the call and not
        // on a later frame.
        wallet.Credit(Game::CurrencyType::Gem, c.credit);
        EXPECT_EQ(gems.gemText->text(), c.shown) << c.credit;
    }
    // Gold is not gems.
    wallet.Credit(Game::CurrencyType::Gold, 999.0f);
    EXPECT_EQ(gems.gemText->text(), "1.00K");
}

}  // namespace

namespace {

// The tab's left edge on screen, a few pixels in.
glm::vec2 JustInsideLeftEdge(const engine::RectTransform& tab) {
    // The rectangle is in the tab's own coordinates and is converted to screen coordinates for the
    // finger. The left edge is used because the row pushes this tab to the right, so a small shift
    // already carries it off the point.
    const engine::Rect r = tab.rect();
    return engine::RectTransformUtility::LocalToScreenPoint(tab, {r.xMin() + 4.0f, r.center().y});
}

TEST_F(BottomMenuTest, ATapWhileTheRowWidensSelectsTheTabItBeganOn) {
    controller()->OnPanelActivated.Subscribe(&counter, &Counter::Activated);
    Tap(TabName(Type::Shop));  // the shop tab starts widening and pushes the others right
    Step();
    const auto* inventory = controller()->inventoryButton->GetComponent<engine::RectTransform>();
    const glm::vec2 finger = JustInsideLeftEdge(*inventory);
    harness.Press(finger);
    // Long enough for the row to move the tab away from the finger. The check below makes sure of
    // it, since the test would prove nothing with the finger still over the inventory tab.
    Run(0.12f);
    // The widening shop tab now lies under the still finger.
    ASSERT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(*inventory, finger));
    harness.MoveAndRelease(finger);
    Step();
    ASSERT_FALSE(counter.activated.empty());
    EXPECT_EQ(counter.activated.back(), Type::Inventory);
    // The two are Shop from the first tap and Inventory from this one. A release that also
    // selected the tab now under the finger would make three.
    EXPECT_EQ(counter.activated.size(), 2u) << "one selection for the tap, not two";

    // A finger that slides to another tab on purpose selects nothing.
    Run(1.0f);
    // Counted after the row has settled for a second, so the points looked up below are not those
    // of tabs still moving.
    const size_t before = counter.activated.size();
    harness.Press(*PointOf(TabName(Type::Upgrade)));
    Step();
    harness.MoveAndRelease(*PointOf(TabName(Type::Event)));
    Step();
    EXPECT_EQ(counter.activated.size(), before);
}

}  // namespace
