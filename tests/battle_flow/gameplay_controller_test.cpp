/*
 * Drives the battle's gameplay controller through starting, finishing, moving between levels and
 * resetting the money, then checks the stored gold, the saved level, the analytics events and the
 * announcements. The fixture subscribes its two listeners as the engine is made, so `results` and
 * `balances` also hold what the build itself raised, and a test clears them when only later events
 * matter. FinishGameplay does its bookkeeping during the call and announces the result afterwards,
 * so those tests check the saved state first and then step or run the clock to hear the
 * announcement.
 */
#include "battle_flow/gameplay_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_flow/inventory_reset.h"
#include "core/event_manager.h"
#include "core/level_save_data.h"
#include "persistence/currency_save_controller.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Game::CurrencyType;
using Game::EventManager;
using Save::LevelSaveData;

// Records what the battle controller asked of the bench, with what was already reset then.
class RecordingInventory : public InventoryReset {
public:
    void ResetInventory() override {
        ++resets;
        // A value of -2 means the bench was reset while no economy was set here, which stays
        // distinct from the initial -1 of a reset that never ran.
        countersAtReset = economy ? economy->turretsPurchased : -2.0f;
        goldAtReset = CurrencySaveController::GetCurrentAmount(CurrencyType::Gold);
        levelAtReset = LevelSaveData::GetLevel();
    }
    engine::Ref<GameEconomyManager> economy;
    int resets = 0;
    float countersAtReset = -1.0f;
    float goldAtReset = -1.0f;
    int levelAtReset = -1;
};

class GameplayControllerTest : public battle_test::BattleFixture {
protected:
    GameplayControllerTest() {
        // Seven differs from the zero a finish leaves behind, so a balance tells a paid start
        // amount from a cleared one.
        settings.startMoney = 7.0f;
        // Heard from the first frame of every build; the listeners go with the harness's world.
        harness.onEngineMade.push_back([this] {
            EventManager::GameplayFinished.Subscribe([this](bool success) {
                results.push_back(success);
                // Read inside the listener, because a check made after the event could not tell
                // whether the level advanced before or after the announcement.
                levelAtAnnouncement = LevelSaveData::GetLevel();
            });
            EventManager::GoldCurrencyUpdated.Subscribe(
                [this](float amount) { balances.push_back(amount); });
        });
    }

    GameplayController& controller() { return *field.gameplayController; }
    float StoredGold() { return CurrencySaveController::GetCurrentAmount(CurrencyType::Gold); }

    std::vector<bool> results;
    std::vector<float> balances;
    int levelAtAnnouncement = 0;
};

TEST_F(GameplayControllerTest, FirstFrameSetsTheGoldToTheStartAmount) {
    // A leftover balance from before the build shows that the first frame overwrites the stored
    // gold instead of adding to it: 120 becomes 7, not 127.
    CurrencySaveController::SetCurrencyAmount(CurrencyType::Gold, 120.0f);
    balances.clear();
    Build();
    EXPECT_FLOAT_EQ(StoredGold(), 7.0f);
    // Two announcements are expected, since the reset empties the balance first and then pays the
    // start amount.
    EXPECT_EQ(balances, (std::vector<float>{0.0f, 7.0f}));
}

TEST_F(GameplayControllerTest, StartRaisesGameplayStartedAndResetsTheGold) {
    Build();
    int started = 0;
    auto handle = EventManager::GameplayStarted.Subscribe([&] { ++started; });
    // The first frame already left 7, so without this change the final check would pass even if
    // StartGameplay reset nothing.
    SetGold(55.0f);
    controller().StartGameplay();
    EventManager::GameplayStarted.Unsubscribe(handle);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(controller().IsActive());
    EXPECT_FLOAT_EQ(StoredGold(), 7.0f);
}

TEST_F(GameplayControllerTest, SuccessAtLevelOneReportsLevelOneAndAdvancesBeforeTheAnnouncement) {
    Build();
    auto& inventory = engine::GameObject::Create("Inventory").AddComponent<RecordingInventory>();
    controller().inventoryController = &inventory;
    inventory.economy = field.economy;
    controller().StartGameplay();
    // A non-zero counter is needed here, or the zero recorded by the bench would not prove that
    // the counters were cleared first.
    field.economy->turretsPurchased = 3.0f;
    controller().FinishGameplay(true, GameplayController::kNextLevelDelay);

    EXPECT_FALSE(controller().IsActive());
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].status, engine::ProgressionStatus::Complete);
    // The event carries level 1 although the saved level is 2 by now, so the report has to be made
    // before the advance.
    EXPECT_EQ(analytics->events[0].level, "1");
    // The bench goes after the counters and before the gold and the level.
    EXPECT_EQ(inventory.resets, 1);
    EXPECT_FLOAT_EQ(inventory.countersAtReset, 0.0f);
    EXPECT_FLOAT_EQ(inventory.goldAtReset, 7.0f);
    EXPECT_EQ(inventory.levelAtReset, 1);
    EXPECT_FLOAT_EQ(StoredGold(), 0.0f);
    EXPECT_EQ(LevelSaveData::GetLevel(), 2);
    EXPECT_TRUE(results.empty());

    // Real time: a stopped game clock does not hold the announcement back.
    engine::Time::SetTimeScale(0.0f);
    // The two runs bracket the delay: silence after 0.35 s and the announcement by 0.45 s, all
    // with the time scale at zero.
    Run(0.35f);
    EXPECT_TRUE(results.empty());
    Run(0.1f);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(levelAtAnnouncement, 2);
    EXPECT_EQ(manager->CurrentGameState, Game::GameState::FinishSuccess);
    ASSERT_EQ(haptics->played.size(), 1u);
    EXPECT_EQ(haptics->played[0], engine::HapticType::Success);
}

TEST_F(GameplayControllerTest, ZeroDelayStillAnnouncesAfterTheCallReturns) {
    Build();
    controller().FinishGameplay(false, 0.0f, [this] { results.push_back(false); });
    EXPECT_TRUE(results.empty());
    // A failed finish leaves the saved level alone; only the success path above moves it on.
    EXPECT_EQ(LevelSaveData::GetLevel(), 1);
    Step();
    // The callback first, then the bus.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(analytics->events.back().status, engine::ProgressionStatus::Fail);
    EXPECT_EQ(manager->CurrentGameState, Game::GameState::FinishFail);
    EXPECT_EQ(haptics->played.back(), engine::HapticType::Failure);
}

TEST_F(GameplayControllerTest, GoldStaysZeroAfterAFinishUntilTheNextReset) {
    Build();
    controller().StartGameplay();
    controller().FinishGameplay(true, 0.0f);
    // A full second passes to show that neither the late announcement nor elapsed frames refill
    // the gold; NextLevel does that.
    Run(1.0f);
    EXPECT_FLOAT_EQ(StoredGold(), 0.0f);
    controller().NextLevel();
    EXPECT_FLOAT_EQ(StoredGold(), 7.0f);
}

TEST_F(GameplayControllerTest, NextLevelCutsToTheStartCameraAndSwapsTheLevelScene) {
    Build();
    controller().NextLevel();
    engine::World& world = runtime->world();
    EXPECT_NE(world.GetScene(LevelSceneNames()[0]), nullptr);
    EXPECT_EQ(field.cameraController->activeCameraType, CameraController::CameraType::StartCamera);
    // A blend time of zero turns the camera change into a cut instead of a glide.
    EXPECT_EQ(field.cameraController->brain->defaultBlendTime, 0.0f);
    // The win moves the saved level from 1 to 2, which gives the second NextLevel a different
    // scene to load: index 1 instead of 0.
    controller().FinishGameplay(true, 0.0f);
    Step();
    controller().NextLevel();
    Step();
    EXPECT_EQ(world.GetScene(LevelSceneNames()[0]), nullptr);
    EXPECT_NE(world.GetScene(LevelSceneNames()[1]), nullptr);
}

TEST_F(GameplayControllerTest, GotoLevelLandsOneAboveTheValue) {
    Build();
    controller().GotoLevel(4);
    EXPECT_EQ(LevelSaveData::GetLevel(), 5);
    // Levels count from 1 and the three scenes repeat, so level 5 gives (5 - 1) % 3 = 1.
    EXPECT_EQ(field.sceneLevelController->index(), (5 - 1) % 3);
    // Level 4 is the one reported as finished, and the advance that follows lands on 5.
    EXPECT_EQ(analytics->events.back().level, "4");
    Step();
    EXPECT_EQ(results, (std::vector<bool>{true}));
}

TEST_F(GameplayControllerTest, PrevLevelMovesOnlyTheIndexAndAnnouncesSuccess) {
    Build();
    LevelSaveData::SetLevel(2);
    // The index does not follow from SetLevel here, so it is recalculated: level 2 gives index 1.
    field.sceneLevelController->CalculateCurrentLevelIndex();
    CurrencySaveController::SetCurrencyAmount(CurrencyType::Gold, 40.0f);
    // The first call goes from index 1 to 0 and the second stays at 0, so stepping back stops at
    // the first scene and does not wrap to the last.
    for (int expectedIndex : {0, 0}) {
        results.clear();
        controller().PrevLevel();
        EXPECT_EQ(field.sceneLevelController->index(), expectedIndex);
        EXPECT_EQ(results, (std::vector<bool>{true}));
    }
    EXPECT_EQ(LevelSaveData::GetLevel(), 2);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_FLOAT_EQ(StoredGold(), 40.0f);
}

TEST_F(GameplayControllerTest, SkipLevelAdvancesQuietly) {
    Build();
    // One counter serves three events, so a single zero at the end proves that none of them was
    // raised.
    int raised = 0;
    auto a = EventManager::GameplayStarted.Subscribe([&] { ++raised; });
    auto b = EventManager::GameStateChanged.Subscribe(
        [&](Game::GameState, Game::GameState) { ++raised; });
    auto c = EventManager::GameCurrencySpent.Subscribe([&](CurrencyType, float) { ++raised; });
    balances.clear();
    int skipped = 0;
    controller().OnLevelSkipped = [&] { ++skipped; };
    controller().SkipLevel();
    // Half a second outlasts the delay of a normal finish, so a postponed announcement would be
    // caught too.
    Run(0.5f);
    EventManager::GameplayStarted.Unsubscribe(a);
    EventManager::GameStateChanged.Unsubscribe(b);
    EventManager::GameCurrencySpent.Unsubscribe(c);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(balances.empty());
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(LevelSaveData::GetLevel(), 2);
    EXPECT_EQ(field.sceneLevelController->index(), 1);
}

TEST_F(GameplayControllerTest, ResetMoneyClearsTheBalanceThenPaysTheStartAmount) {
    Build();
    Wallet& wallet = *field.wallet;
    const float start = Game::GameManager::Instance()->gameSettings().startMoney;
    // Covers a debt, an empty balance, one that already equals the start amount, and one ten times
    // as large.
    for (const float balance : {-23.0f, 0.0f, 7.0f, start * 10.0f}) {
        // Credits the difference to reach the wanted balance: going from 7 to -23 credits -30.
        // Subscribing comes after this, so the credit's own announcement is not recorded.
        wallet.Credit(CurrencyType::Gold, balance - wallet.Balance(CurrencyType::Gold));
        std::vector<float> announced;
        const auto handle = EventManager::GoldCurrencyUpdated.Subscribe(
            std::function<void(float)>([&](float amount) { announced.push_back(amount); }));
        controller().ResetMoney();
        EventManager::GoldCurrencyUpdated.Unsubscribe(handle);
        EXPECT_FLOAT_EQ(wallet.Balance(CurrencyType::Gold), start) << balance;
        EXPECT_FLOAT_EQ(StoredGold(), start) << balance;
        // Zero comes first even when the balance was already 0 or 7, so listeners get the same two
        // values whatever came before.
        EXPECT_EQ(announced, (std::vector<float>{0.0f, start})) << balance;
    }
}

}  // namespace
