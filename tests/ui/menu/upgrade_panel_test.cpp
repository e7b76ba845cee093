// The upgrade roulette on the game's main scene: the roll's timing in game time, the result
// card, the levels it raises and keeps across a restart, and presses that must change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/serialization_store.h"
#include "tests/support/scene_harness.h"
#include "ui/menu/upgrade_panel.h"

namespace {

using Casual::Scripts::UpgradePanel;
using Casual::Scripts::UpgradeResultPanel;

// The levels are stored under this key as a JSON list such as [0,1,0]. Tests use it to read what
// was saved and to plant a broken value before the scene is built.
constexpr const char* kLevelsKey = "UpgradeSaveDataupgradeSaveDataItems";

// The harness is configured in the constructor but built only in Boot, so a test can first change
// the upgrade records or the stored data. The accessors look their objects up on each call,
// because a rebuild or a second Boot replaces the scene.
class UpgradePanelTest : public ::testing::Test {
protected:
    UpgradePanelTest() {
        harness.options.sound = test_support::SceneSound::Off;
        harness.options.debugPanel = false;
        harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
    }
    // The time scale is global. A failed assertion leaves a test before its own reset, so it is
    // restored here for the tests that follow.
    ~UpgradePanelTest() override { engine::Time::SetTimeScale(1.0f); }

    void Boot() {
        harness.Build();
        ASSERT_TRUE(harness.built());
        harness.BootToMenu(0.1f);
        // The roulette is the bottom menu's upgrade sub-screen; its slide in takes a moment.
        harness.Tap("tabUpgrade");
        harness.Run(UI::UIPanel::kMoveDuration + 0.1f);
        ASSERT_NE(panel(), nullptr);
        ASSERT_NE(result(), nullptr);
    }
    UpgradePanel* panel() { return harness.scene().screens.upgradePanel.Get(); }
    UpgradeResultPanel* result() { return harness.scene().screens.upgradeResult.Get(); }
    // Returns a copy, so a list taken before a restart can be compared with the one loaded after
    // it.
    std::vector<int> Levels() { return harness.scene().upgradeSaveData->upgradeSaveDataItems; }
    // A roll raises one level by one, whichever item it picks, so the sum counts finished rolls
    // without knowing the chosen item.
    int TotalLevels() {
        int sum = 0;
        for (int level : Levels()) sum += level;
        return sum;
    }
    // Looks at the whole chain of parents, so a card under a hidden parent does not count as
    // shown.
    bool ResultShown() { return result()->gameObject().activeInHierarchy(); }
    // The lit item's index, -1 for none; fails the test if two are lit.
    int Lit() {
        int lit = -1;
        for (size_t i = 0; i < panel()->upgradeItems.size(); ++i) {
            if (!panel()->upgradeItems[i]->IsFocusShown()) continue;
            EXPECT_EQ(lit, -1) << "two icons lit at once";
            lit = static_cast<int>(i);
        }
        return lit;
    }
    bool MenuButtonsShown() { return harness.scene().screens.menu->menuButtonLayout->activeSelf(); }
    // A roll from the button to the card, and the tap that closes it once it may.
    void RollAndClose() {
        harness.Tap("upgradeButton");
        ASSERT_TRUE(harness.RunUntil([&] { return ResultShown(); }, 10.0f));
        // The card ignores taps until its exit delay has passed, so the tap is sent 0.1 s after
        // that.
        harness.Run(UpgradeResultPanel::kExitDelay + 0.1f);
        harness.Tap("upgradeResult");
        ASSERT_FALSE(ResultShown());
    }

    test_support::SceneHarness harness;
};

// Frames of `dt` that a wait of `seconds` game time lasts: it ends on the first frame at which
// the time it waited reaches the wait.
int FramesFor(float seconds, float gameDt) {
    // The small subtraction absorbs float noise before rounding up. Half a second at 1/64 s is 32
    // frames; a quotient of 32.00001 would otherwise round up to 33. A wait that ends within a
    // frame still counts that frame: 0.1 s is 6.4 frames, so 7.
    return static_cast<int>(std::ceil(seconds / gameDt - 1e-3f));
}

TEST_F(UpgradePanelTest, ARollLightsSixteenIconsBlinksTheLastAndOpensItsResultInGameTime) {
    // The second round runs at half speed, where each frame brings half the game time and the
    // waits take about twice as many frames. Waits in real time would open the card too early
    // there.
    for (const float timeScale : {1.0f, 0.5f}) {
        SCOPED_TRACE(timeScale);
        Boot();
        engine::Time::SetTimeScale(timeScale);
        const float dt = 1.0f / 64.0f;  // a binary fraction: the waits' ends fall on known frames
        const float gameDt = dt * timeScale;
        const int pass = FramesFor(UpgradePanel::kPassSeconds, gameDt);
        const int blink = FramesFor(UpgradePanel::kBlinkSeconds, gameDt);
        const int last = FramesFor(UpgradePanel::kResultDelay, gameDt);
        const int lastPassEnd = UpgradePanel::kPasses * pass;
        // A blink has two phases, one lit and one dark, hence the factor 2. The wait before the
        // card follows the last phase.
        const int opens = lastPassEnd + 2 * UpgradePanel::kBlinks * blink + last;

        harness.Tap("upgradeButton");
        ASSERT_TRUE(panel()->IsRolling());
        // Entry 0 is the state right after the tap, before any frame, so entry n is the state
        // after frame n and the index can be compared with the frame counts above.
        std::vector<int> lit{Lit()};
        int openedAt = -1;
        // Five spare frames let a card that opens late be reported with its frame number instead
        // of as never opened.
        for (int frame = 1; frame <= opens + 5 && openedAt < 0; ++frame) {
            harness.Step(1, dt);
            lit.push_back(Lit());
            if (ResultShown()) openedAt = frame;
        }
        ASSERT_EQ(openedAt, opens) << "the card opens after the last blink and half a second";
        EXPECT_EQ(lit.back(), -1) << "the lit icon goes out once the card is up";
        EXPECT_FALSE(panel()->IsRolling());

        for (int frame = 0; frame < opens; ++frame) {
            bool expectLit = true;
            if (frame >= lastPassEnd) {
                // The blink phases are numbered from 0, even ones lit and odd ones dark. With 4
                // frames to a phase, frames 0 to 3 are lit, 4 to 7 dark, 8 to 11 lit. From phase 2
                // * kBlinks on, the icon stays lit until the card opens.
                const int intoBlinks = frame - lastPassEnd;
                expectLit =
                    intoBlinks / blink >= 2 * UpgradePanel::kBlinks || intoBlinks / blink % 2 == 0;
            }
            ASSERT_EQ(lit[static_cast<size_t>(frame)] >= 0, expectLit) << "frame " << frame;
            // The light moves only where one pass ends and the next begins.
            if (frame > 0 && lit[frame] >= 0 && lit[frame - 1] >= 0 &&
                lit[frame] != lit[frame - 1]) {
                EXPECT_EQ(frame % pass, 0) << "the light moved in the middle of a pass";
                EXPECT_LT(frame, lastPassEnd);
            }
        }
        // The frame just before the card opens, the last on which the chosen icon is still lit.
        const int chosen = lit[static_cast<size_t>(opens - 1)];
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(lit[static_cast<size_t>(lastPassEnd - 1)], chosen)
            << "the last pass's icon blinks";
        const UpgradeInfo& info = panel()->upgradeItems[static_cast<size_t>(chosen)]->upgradeInfo;
        EXPECT_EQ(result()->upgradeText->text(), info.name);
        EXPECT_EQ(harness.scene().upgradeSaveData->GetUpgradeSaveItem(info.upgradeType), 1);
        EXPECT_EQ(TotalLevels(), 1);
        harness.TearDown();
        // Clears the saved level as well. Otherwise the second round would start from it and the
        // level and the total would not be 1.
        harness.ResetStores();
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(UpgradePanelTest, AFreshInstallWithThreeRecordsRaisesDamageByOneStep) {
    // Has to happen before Boot, since the grid and the list of levels take their size from the
    // records: three remain, types 0 to 2.
    for (int type = 3; type < kUpgradeTypeCount; ++type)
        harness.upgrades.upgradeInfos.erase(static_cast<UpgradeType>(type));
    Boot();
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(panel()->upgradeItems.size(), 3u);
    const auto& damage = *panel()->upgradeItems[1];
    ASSERT_EQ(damage.upgradeInfo.upgradeType, UpgradeType::Damage);
    std::vector<bool> reports;
    const auto handle = result()->OnPanelStateChanged.Subscribe(
        std::function<void(bool)>([&](bool open) { reports.push_back(open); }));

    // Opens the card directly, without a roll. Raising the level and saving it are part of Show,
    // as the checks below find both done with no frame run.
    result()->Show(damage);
    EXPECT_EQ(Levels(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(engine::Serialization().Load(kLevelsKey).value_or(""), "[0,1,0]");
    const UpgradeInfo& info = damage.upgradeInfo;
    // The item was at level 0, so the old value is the plain start value and the new one is a
    // single increase above it.
    EXPECT_EQ(result()->oldValueText->text(), info.PrintValue(info.startValue));
    EXPECT_EQ(result()->newValueText->text(), info.PrintValue(info.startValue + info.increaseRate));
    EXPECT_EQ(result()->upgradeDescription->text().empty(), info.description.empty());
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    EXPECT_FALSE(MenuButtonsShown()) << "the menu hides its buttons under the card";
    // The handler writes to a local vector, so it has to come off before the test returns.
    result()->OnPanelStateChanged.Unsubscribe(handle);
}

TEST_F(UpgradePanelTest, TheCardClosesOnlyOnATapAfterHalfASecondOfRealTime) {
    // With a time scale of 0 only a wait counted in real time can end, so the second round tells
    // the two clocks apart.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        Boot();
        std::vector<bool> reports;
        const auto handle = result()->OnPanelStateChanged.Subscribe(
            std::function<void(bool)>([&](bool open) { reports.push_back(open); }));
        engine::Time::SetTimeScale(timeScale);
        result()->Show(*panel()->upgradeItems[2]);
        harness.Run(0.3f);
        harness.Tap("upgradeResult");
        EXPECT_TRUE(ResultShown()) << "a tap 0.3 s after opening closed the card";
        EXPECT_FALSE(result()->continueHint->activeSelf());
        // Brings the time since opening to 0.55 s, just past the half second. The hint must be up
        // by then, so the early tap may not start the wait over.
        harness.Run(0.25f);
        EXPECT_TRUE(result()->continueHint->activeSelf()) << "the hint shows once a tap closes it";
        harness.Tap("upgradeResult");
        EXPECT_FALSE(ResultShown());
        // One report for opening and one for closing; the ignored tap adds none.
        EXPECT_EQ(reports, (std::vector<bool>{true, false}));
        EXPECT_TRUE(MenuButtonsShown());
        EXPECT_EQ(TotalLevels(), 1);
        result()->OnPanelStateChanged.Unsubscribe(handle);
        engine::Time::SetTimeScale(1.0f);
        harness.TearDown();
        harness.ResetStores();
    }
}

TEST_F(UpgradePanelTest, APressDuringARollIsIgnoredAndEachRollRaisesOneLevel) {
    Boot();
    harness.Tap("upgradeButton");
    harness.Run(1.0f);
    harness.Tap("upgradeButton");
    harness.Run(2.0f);
    harness.Tap("upgradeButton");
    ASSERT_TRUE(harness.RunUntil([&] { return ResultShown(); }, 10.0f));
    // The card is left open for five seconds, so a roll queued by one of the extra presses would
    // have time to show itself.
    harness.Run(5.0f);
    EXPECT_EQ(TotalLevels(), 1) << "presses during the roll started more rolls";
    EXPECT_FALSE(panel()->IsRolling());
    harness.Tap("upgradeResult");
    RollAndClose();
    EXPECT_EQ(TotalLevels(), 2);
}

TEST_F(UpgradePanelTest, StartingABattleMidRollStopsItWithNoIconLit) {
    Boot();
    harness.Tap("upgradeButton");
    harness.Run(1.0f);
    // Makes sure there is a lit icon to put out; otherwise the later check for none would pass
    // without a roll having been stopped.
    ASSERT_NE(Lit(), -1);
    // Back home and into a battle before the roll ends.
    harness.Tap("tabMainMenu");
    harness.Run(UI::UIPanel::kMoveDuration + 0.1f);
    harness.StartBattle();
    harness.Run(6.0f);
    EXPECT_FALSE(panel()->IsRolling());
    EXPECT_EQ(Lit(), -1);
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(TotalLevels(), 0) << "a stopped roll raised a level";
    // The next press starts a roll of its own.
    panel()->SelectUpgrade();
    EXPECT_TRUE(panel()->IsRolling());
}

TEST_F(UpgradePanelTest, ARestartKeepsTheLevelAndTheGridShowsIt) {
    Boot();
    RollAndClose();
    const std::vector<int> before = Levels();
    ASSERT_EQ(TotalLevels(), 1);
    // Builds the scene again over the same stores, which are not reset here, so the level can only
    // come from what was saved.
    harness.Rebuild();
    harness.BootToMenu(0.1f);
    EXPECT_EQ(Levels(), before);
    // All items are compared, those at level 0 included, so a level shown on the wrong icon fails
    // too.
    for (const auto& item : panel()->upgradeItems) {
        const int level =
            harness.scene().upgradeSaveData->GetUpgradeSaveItem(item->upgradeInfo.upgradeType);
        EXPECT_EQ(item->levelText->text(), std::to_string(level)) << item->upgradeInfo.name;
        EXPECT_EQ(item->valueText->text(),
                  item->upgradeInfo.PrintValue(item->upgradeInfo.ValueAt(level)));
    }
}

TEST_F(UpgradePanelTest, ADamagedStoredListLosesNothingElse) {
    // Valid JSON of the wrong shape, an object where a list belongs. It is stored before Boot so
    // that the first load meets it.
    engine::Serialization().Save(kLevelsKey, "{\"not\": \"a list\"}");
    Boot();
    // The unusable value is replaced by a full list of zeros, one for each upgrade type, and a
    // warning names the key. The roll afterwards shows that the list can be raised again.
    EXPECT_EQ(Levels(), std::vector<int>(static_cast<size_t>(kUpgradeTypeCount), 0));
    EXPECT_TRUE(harness.Warned("UpgradeSaveDataupgradeSaveDataItems"));
    RollAndClose();
    EXPECT_EQ(TotalLevels(), 1);
}

}  // namespace
