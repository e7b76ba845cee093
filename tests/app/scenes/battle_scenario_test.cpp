// A seeded ten-minute battle on the game's main scene and the shipped tuning, started from the
// menu, with turrets put on the board directly and upgrades bought with the shop's buttons along
// the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "battle/zombie_controller.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "engine/ui/button.h"
#include "inventory/inventory_state.h"
#include "tests/support/scene_harness.h"

namespace {

using Game::CurrencyType;
using Game::EventManager;

// What one run leaves behind for comparison. The state is the board's and inventory's dumps joined
// as text, so a single comparison covers everything in them.
struct Outcome {
    std::string state;
    double gold = 0.0;
    double earned = 0.0;
    double spent = 0.0;
    float startMoney = 0.0f;
    long kills = 0;
};

class BattleScenario : public ::testing::Test {
protected:
    // Every pool stays within what it needed at its busiest, and every zombie has come back
    // exactly once for every life it has finished.
    void CheckPools(const Battlefield& field) {
        GameplayController& c = *field.gameplayController;
        for (const auto& ref : c.zombiePoolsController->pools) {
            const ZombiePool& pool = *ref;
            // A pool of 10 that once had 14 out may hold 14 copies but not 15: one more would mean
            // a copy was made while an idle one could have served.
            EXPECT_LE(pool.Population(), std::max(pool.poolSize, pool.PeakOut()))
                << pool.gameObject().name();
            for (const engine::Transform* t : pool.poolParent->children()) {
                const auto* member = t->gameObject().GetComponent<PoolMember>();
                const auto* zombie = t->gameObject().GetComponent<ZombieController>();
                ASSERT_NE(member, nullptr);
                // A zombie on its third life has come back twice, so 3 - 2 = 1 while it is out and
                // 3 - 3 = 0 once it is home. A missed or doubled return breaks this.
                EXPECT_EQ(member->life() - member->returns(), member->inPool() ? 0u : 1u);
                if (member->inPool()) {
                    EXPECT_FALSE(zombie->isInPlay());
                }
            }
        }
        for (const auto& ref : c.bulletPoolsController->pools) {
            EXPECT_LE(ref->Population(), std::max(ref->poolSize, ref->PeakOut()));
        }
        for (const auto& ref : c.particlePoolsController->bulletExplosionPools) {
            EXPECT_LE(ref->Population(), std::max(ref->poolSize, ref->PeakOut()));
        }
        EXPECT_LE(c.hitTextPool->Population(),
                  std::max(c.hitTextPool->poolSize, c.hitTextPool->PeakOut()));
    }

    // An upgrade bought whenever the gold allows, with a tap on its button as a player would.
    static void BuyIfAffordable(test_support::SceneHarness& harness,
                                const engine::Ref<engine::Button>& button, const char* name) {
        // The button's own interactable flag decides whether the gold suffices; an unset reference
        // counts as nothing to buy.
        if (button && button->interactable) harness.Tap(name);
    }

    Outcome RunBattle(uint64_t seed) {
        test_support::SceneHarnessOptions options;
        options.seed = seed;
        options.sound = test_support::SceneSound::Off;
        options.debugPanel = false;
        test_support::SceneHarness harness(options);
        harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
        double spent = 0.0;
        harness.onEngineMade.push_back([&] {
            EventManager::GameCurrencySpent.Subscribe(
                std::function<void(CurrencyType, float)>([&](CurrencyType type, float price) {
                    if (type == CurrencyType::Gold) spent += price;
                }));
        });
        Outcome out;
        [&] {
            harness.Build();
            ASSERT_TRUE(harness.built());
            harness.BootToMenu(0.1f);
            harness.StartBattle();
            const Battlefield& field = harness.scene().battlefield;
            const GameplayPanel& panel = harness.scene().gameplay;
            out.startMoney = harness.Gold();
            EXPECT_NE(PlaceTurret(field, TurretType::Gun, 2, 0), nullptr);
            EXPECT_NE(PlaceTurret(field, TurretType::Gun, 3, 1), nullptr);
            EXPECT_NE(PlaceTurret(field, TurretType::Blade, 1, 2), nullptr);
            EXPECT_NE(PlaceTurret(field, TurretType::Gun, 0, 3), nullptr);

            const int frames = 10 * 60 * 60;
            for (int frame = 1; frame <= frames; ++frame) {
                harness.Step();
                if (frame % 1800 == 0) {
                    BuyIfAffordable(harness, panel.inventory->earningUpgradeButton,
                                    "zombieValueButton");
                    BuyIfAffordable(harness, panel.inventory->spawnRateUpgradeButton,
                                    "spawnRateButton");
                    CheckPools(field);
                }
            }
            // Kills of the last frame are credited on the wallet's next update.
            harness.Step();
            CheckPools(field);
            EXPECT_EQ(harness.gameManager().CurrentGameState, Game::GameState::Gameplay)
                << "the turrets lost the tower";
            out.state = BattleState(field).dump() + InventoryState(panel).dump();
            out.gold = harness.Gold();
            out.earned = field.stats->goldEarned();
            out.kills = field.stats->kills();
        }();
        out.spent = spent;  // the listener went with the harness's world
        return out;
    }
};

TEST_F(BattleScenario, TenSeededMinutesStayInTheirPoolsAndRepeatExactly) {
    const Outcome first = RunBattle(2026);
    RecordProperty("kills", static_cast<int>(first.kills));
    // The lower bounds make sure there was a real fight with real purchases, as two idle battles
    // would match each other too.
    EXPECT_GT(first.kills, 100);
    EXPECT_GT(first.spent, 0.0);
    // The margin grows with the gold handled, since many small float additions each round a
    // little. With 50000 started and earned, 5 may be missing.
    EXPECT_NEAR(first.gold, first.startMoney + first.earned - first.spent,
                1e-4 * (first.earned + first.startMoney));
    const Outcome second = RunBattle(2026);
    // No tolerance here: the same seed must give the same result to the last digit, so any stray
    // source of chance or time shows up.
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.kills, second.kills);
    EXPECT_EQ(first.gold, second.gold);
}

// A player's first battle on the shipped tuning: the menu's start button, a turret bought and
// dragged onto the board, its shots, and the kills it pays for in the wallet.
TEST(FirstBattleScenario, ABoughtTurretOnTheBoardShootsAndItsKillsPay) {
    test_support::SceneHarnessOptions options;
    options.sound = test_support::SceneSound::Off;
    options.debugPanel = false;
    test_support::SceneHarness harness(options);
    harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
    harness.Build();
    ASSERT_TRUE(harness.built());
    harness.BootToMenu(0.1f);
    harness.StartBattle();
    harness.SettleCamera();
    const Battlefield& field = harness.scene().battlefield;
    const GameplayPanel& panel = harness.scene().gameplay;
    // Taken from the tuning rather than written as a number, so the test follows a change in the
    // shipped values.
    const float startMoney = harness.tuning.level1->startMoney;
    ASSERT_FLOAT_EQ(harness.Gold(), startMoney);

    harness.Tap("buyButton");
    harness.Run(0.3f);  // the card's flight to the bench
    // Kept as the base for the last check, where only the gold from kills may have been added.
    const float afterPurchase = harness.Gold();
    EXPECT_FLOAT_EQ(afterPurchase, startMoney - harness.tuning.level1->turretCostBase);
    // Fatal on purpose: without a turret on the bench the drag below would have nothing to carry.
    ASSERT_NE(panel.benchSlots.front()->GetPlacedTurret(), nullptr);
    harness.Drag(*harness.PointOf("islot0"), *harness.PointOf("tslot0"));
    harness.Run(0.3f);
    ASSERT_NE(panel.boardSlots.front()->GetPlacedTurret(), nullptr) << InventoryState(panel).dump();
    EXPECT_TRUE(panel.benchSlots.front()->IsSlotEmpty());

    bool shot = false;
    // The condition also remembers whether a bullet was ever seen in flight, because the one that
    // kills may already be gone when the kill is counted. It gives up after 60 seconds.
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            shot = shot || BattleState(field)["bulletsInFlight"].get<int>() > 0;
            return field.stats->kills() > 0;
        },
        60.0f))
        << "no kill in a minute: " << BattleState(field).dump();
    EXPECT_TRUE(shot) << "a kill without a bullet in flight";
    harness.Step();  // a kill is credited on the wallet's next update
    EXPECT_GT(field.stats->goldEarned(), 0.0);
    EXPECT_NEAR(harness.Gold(), afterPurchase + field.stats->goldEarned(), 1e-3);
    EXPECT_FLOAT_EQ(panel.wallet->currencyAmount(), harness.Gold())
        << "the wallet and the store disagree";
    EXPECT_EQ(harness.gameManager().CurrentGameState, Game::GameState::Gameplay);
}

}  // namespace
