/*
 * Plays the hand-led lessons on the assembled main scene, from the first purchase to the daily
 * rewards, and checks which step is reached and whether the hand is up. The fixture's helpers act
 * as a player would, and they need a built harness. The step is kept in the preference store under
 * one key, which is why a rebuilt scene goes on where the last one stopped. Two tests do without
 * the fixture: one walks the order of the steps with no scene, the other builds a new harness for
 * each stored step and level.
 */
#include "ui/battle/tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/preference_store.h"
#include "engine/ui/rect_transform_utility.h"
#include "inventory/inventory_controller.h"
#include "tests/support/scene_harness.h"
#include "ui/rewards/rate_us_panel.h"

namespace {

using Step = Tutorial::Step;
using test_support::SceneHarness;

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() { harness.options.sound = test_support::SceneSound::Off; }

    // Needs Build or Rebuild first. The camera is settled before a test asks for points on the
    // board, and two frames then pass so that the tutorial has taken in the battle.
    void IntoBattle() {
        harness.BootToMenu();
        harness.StartBattle();
        harness.SettleCamera();
        harness.Step(2);
    }

    // With no free slot the test is marked as failed, and a slot name is still returned so that
    // the caller can go on to its end.
    std::string FreeBoardSlot() {
        for (const auto& slot : harness.scene().gameplay.boardSlots) {
            if (slot && slot->IsSlotUnlocked() && slot->IsSlotEmpty()) return slot->name();
        }
        ADD_FAILURE() << "no free board slot";
        return "tslot0";
    }

    void PlaceFirstCard() {
        harness.Drag(*harness.PointOf("islot0"), *harness.PointOf(FreeBoardSlot()));
        harness.Step(2);
    }

    std::string LockedBoardSlot() {
        for (const auto& slot : harness.scene().gameplay.boardSlots) {
            // A locked slot without a point on the screen is passed over, since it could not be
            // tapped.
            if (slot && !slot->IsSlotUnlocked() && harness.PointOf(slot->name()))
                return slot->name();
        }
        ADD_FAILURE() << "no locked board slot on screen";
        return "tslot4";
    }

    // A negative amount takes gold away, so Pay(-harness.Gold()) empties the wallet. The two
    // frames let the tutorial react to the new balance.
    void Pay(float gold) {
        harness.scene().battlefield.wallet->Credit(Game::CurrencyType::Gold, gold);
        harness.Step(2);
    }

    // The hand never lies over the element it points at (its price, its title).
    void ExpectHandClearOf(const std::string& name) {
        const auto* hand = tutorial().battle.hand.Get();
        ASSERT_TRUE(hand && hand->gameObject().activeInHierarchy());
        const engine::Rect handBox = ScreenBox(*hand);
        engine::GameObject* target = nullptr;
        if (engine::Button* b = ButtonNamed(name)) target = &b->gameObject();
        ASSERT_NE(target, nullptr) << name;
        const engine::Rect targetBox = ScreenBox(*target->GetComponent<engine::RectTransform>());
        const engine::Rect overlap = handBox.Intersect(targetBox);
        // The area is zero as soon as one side is, so boxes that only touch along an edge pass.
        EXPECT_EQ(overlap.width() * overlap.height(), 0.0f) << name << " is covered by the hand";
    }

    // Knows the inventory's three buttons and no others. For another name it returns null, and
    // ExpectHandClearOf stops there.
    engine::Button* ButtonNamed(const std::string& name) {
        InventoryController& inventory = *harness.scene().gameplay.inventory;
        for (engine::Button* b : {inventory.buyButton.Get(), inventory.earningUpgradeButton.Get(),
                                  inventory.spawnRateUpgradeButton.Get()}) {
            if (b && b->gameObject().name() == name) return b;
        }
        return nullptr;
    }

    // Gives the upright box around the turned rectangle, which is larger than the picture itself:
    // a square of side 1 turned by 45 degrees gets a box about 1.41 wide. The check for a clear
    // view is therefore stricter than the picture needs.
    static engine::Rect ScreenBox(const engine::RectTransform& rect) {
        // The picture's corners, turned with the hand, in screen pixels.
        const engine::Rect local = rect.rect();
        // The box starts inside out, so the first corner sets both ends and the others only widen
        // it.
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (const glm::vec2 corner :
             {local.min(), local.max(), glm::vec2(local.xMin(), local.yMax()),
              glm::vec2(local.xMax(), local.yMin())}) {
            const glm::vec2 p = engine::RectTransformUtility::LocalToScreenPoint(rect, corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return engine::Rect{lo, hi - lo};
    }

    // Goes from a running battle through the win, the claimed reward and, if they appear, the
    // leaderboard and the rating prompt, and ends in the menu with nothing left over it.
    void WinAndReachMenu() {
        harness.scene().battlefield.gameplayController->FinishGameplay(true, 0.0f);
        ASSERT_TRUE(harness.RunUntilState(Game::GameState::FinishSuccess));
        harness.Run(3.0f);  // the multiplier opens and swings
        harness.Tap("claimButton");
        harness.Run(1.4f);  // count-up and pause
        // The leaderboard's climb may come between the success screen and the menu.
        auto atMenu = [this] {
            return harness.gameManager().CurrentGameState == Game::GameState::Menu;
        };
        // Waits for whichever comes first, the menu or the board's continue button, so the helper
        // works with or without a climb.
        ASSERT_TRUE(harness.RunUntil(
            [&] { return atMenu() || harness.PointOf("leaderboardContinue").has_value(); }, 20.0f));
        if (!atMenu()) harness.Tap("leaderboardContinue");
        ASSERT_TRUE(harness.RunUntilState(Game::GameState::Menu));
        harness.Run(2.0f);
        // The rating prompt may come over the menu after a win: the daily rewards' button is out
        // of reach under it, so the hand waits until it goes.
        const UI::RateUsPanel* prompt = harness.scene().screens.rateUs.Get();
        if (prompt && prompt->IsShown()) {
            EXPECT_FALSE(tutorial().IsShowing()) << "the hand points under the rating prompt";
            harness.Tap("rateBack");
            harness.Step(2);
            ASSERT_FALSE(prompt->IsShown());
        }
    }

    // Looked up anew at each call, so after a Rebuild it gives the tutorial of the current scene.
    Tutorial& tutorial() { return *harness.scene().tutorial; }

    SceneHarness harness;
};

TEST_F(TutorialTest, AFreshSaveIsLedThroughEveryLessonOnceAndNeverAgain) {
    harness.Build();
    EXPECT_FALSE(tutorial().IsShowing()) << "the first menu has no hint";
    IntoBattle();
    EXPECT_EQ(tutorial().step(), Step::BuyTurret);
    EXPECT_TRUE(tutorial().IsShowing());
    ExpectHandClearOf("buyButton");

    // The hand lies near the button and still the tap reaches it.
    harness.Tap("buyButton");
    harness.Run(1.0f);  // the card lands on the bench
    EXPECT_EQ(tutorial().step(), Step::DragToBoard);
    EXPECT_TRUE(tutorial().IsShowing());
    EXPECT_EQ(engine::Prefs().GetInt(TutorialKeys::TutorialStep, -1), 1);

    // Kept before the card is placed, because the second card has to be dropped on this same slot
    // to merge.
    const std::string first = FreeBoardSlot();
    PlaceFirstCard();
    EXPECT_EQ(tutorial().step(), Step::Merge);
    EXPECT_TRUE(tutorial().IsShowing()) << "no pair yet: the hand asks for a second turret";
    ExpectHandClearOf("buyButton");

    harness.Tap("buyButton");
    harness.Run(1.0f);
    EXPECT_TRUE(tutorial().IsShowing()) << "a pair: the hand shows the merge";
    harness.Drag(*harness.PointOf("islot0"), *harness.PointOf(first));
    harness.Step(2);
    EXPECT_EQ(tutorial().step(), Step::BuySlot);

    // A lesson the player cannot act on yet waits with its hand down.
    Pay(-harness.Gold());
    EXPECT_FALSE(tutorial().IsShowing()) << "no gold for a slot";
    // Enough for the slot and the upgrade after it: the hand is up again at BuyUpgrade without
    // another payment.
    Pay(1000.0f);
    EXPECT_TRUE(tutorial().IsShowing());
    harness.Tap(LockedBoardSlot());
    harness.Step(2);
    EXPECT_EQ(tutorial().step(), Step::BuyUpgrade);
    EXPECT_TRUE(tutorial().IsShowing());
    ExpectHandClearOf("zombieValueButton");
    harness.Tap("zombieValueButton");
    harness.Step(2);
    EXPECT_EQ(tutorial().step(), Step::DailyRewards);
    EXPECT_FALSE(tutorial().IsShowing()) << "the daily rewards wait for the menu after the win";
    EXPECT_EQ(engine::Prefs().GetInt(TutorialKeys::TutorialStep, -1),
              static_cast<int>(Step::DailyRewards));

    WinAndReachMenu();
    EXPECT_EQ(tutorial().step(), Step::DailyRewards);
    EXPECT_TRUE(tutorial().IsShowing());
    // Opening the rewards is what ends the lesson; reaching the menu only brings the hand up.
    harness.Tap("loginRewardsButton");
    harness.Step(2);
    EXPECT_EQ(tutorial().step(), Step::Finished);
    EXPECT_FALSE(tutorial().IsShowing());

    // The scene is new but the stored step stays, so the hand must keep down both in the menu and
    // in the next battle.
    harness.Rebuild();
    harness.BootToMenu();
    EXPECT_FALSE(tutorial().IsShowing());
    harness.StartBattle();
    harness.Step(2);
    EXPECT_EQ(tutorial().step(), Step::Finished);
    EXPECT_FALSE(tutorial().IsShowing());
}

// The win comes at the first lesson, so the step goes from BuyTurret straight to DailyRewards,
// passing over the four battle lessons between them.
TEST_F(TutorialTest, AWinBeforeTheLastBattleLessonStillLeadsToTheDailyRewards) {
    harness.Build();
    IntoBattle();
    ASSERT_EQ(tutorial().step(), Step::BuyTurret);
    WinAndReachMenu();
    EXPECT_EQ(tutorial().step(), Step::DailyRewards);
    EXPECT_TRUE(tutorial().IsShowing());
    // Leaving the menu without opening them keeps the lesson for the next visit.
    harness.Rebuild();
    harness.BootToMenu();
    harness.Step(2);
    EXPECT_EQ(tutorial().step(), Step::DailyRewards);
    EXPECT_TRUE(tutorial().IsShowing());
}

TEST(TutorialOrder, EveryLessonComesOnceInTeachingOrder) {
    Step step = Step::BuyTurret;
    const Step expected[] = {Step::DragToBoard, Step::Merge,        Step::BuySlot,
                             Step::BuyUpgrade,  Step::DailyRewards, Step::Finished};
    for (const Step next : expected) {
        step = Tutorial::Next(step);
        EXPECT_EQ(step, next) << ToString(next);
    }
    // The last step follows itself, so asking for the next one cannot run past the end.
    EXPECT_EQ(Tutorial::Next(Step::Finished), Step::Finished);
}

TEST_F(TutorialTest, ARestartHalfWayGoesOnWithTheStepReached) {
    harness.Build();
    IntoBattle();
    harness.Tap("buyButton");
    harness.Run(1.0f);  // the card lands on the bench
    ASSERT_EQ(tutorial().step(), Step::DragToBoard);

    harness.Rebuild();
    IntoBattle();
    EXPECT_EQ(tutorial().step(), Step::DragToBoard);
    EXPECT_TRUE(tutorial().IsShowing());
}

TEST(TutorialStart, StoredStepsAndLevelsDecideWhetherTheHandShows) {
    struct Case {
        const char* what;
        int storedStep;  // -1: none stored
        int level;
        Step expected;
        bool showing;
        bool warns;
    };
    // The stored numbers do not follow the teaching order: 2 reads as Finished, although Merge is
    // the third lesson. A change to the step numbers would change what existing saves mean.
    const Case cases[] = {
        {"fresh save, level 1", -1, 1, Step::BuyTurret, true, false},
        {"finished", 2, 1, Step::Finished, false, false},
        {"a later level shows no battle lesson, only the menu's", -1, 2, Step::DailyRewards, false,
         false},
        {"a step beyond the last reads as a fresh start", 9, 1, Step::BuyTurret, true, true},
        {"a negative step likewise", -3, 1, Step::BuyTurret, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness fresh;
        fresh.options.sound = test_support::SceneSound::Off;
        fresh.options.startLevel = c.level;
        // Stored before Build, so the scene starts up with it. For -1 the key is left unset, which
        // is how a fresh save looks.
        if (c.storedStep != -1) engine::Prefs().SetInt(TutorialKeys::TutorialStep, c.storedStep);
        fresh.Build();
        fresh.BootToMenu();
        fresh.StartBattle();
        fresh.SettleCamera();
        fresh.Step(2);
        const Tutorial& shown = *fresh.scene().tutorial;
        EXPECT_EQ(shown.step(), c.expected);
        EXPECT_EQ(shown.IsShowing(), c.showing);
        // A warning naming the key is expected for the two numbers outside the steps, and its
        // absence is checked for the rest.
        EXPECT_EQ(fresh.Warned(TutorialKeys::TutorialStep), c.warns);
    }
}

}  // namespace
