// A seeded ten-minute battle on the shipped tuning, with turrets put on the board directly and a
// few upgrades bought along the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/zombie_controller.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/engine.h"
#include "app/scenes/battlefield.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"

namespace {

using Game::CurrencyType;
using Game::EventManager;

// Adds up what the battle spent, as the bus announces it.
class SpendingLedger : public engine::Component {
public:
    void Awake() override { EventManager::GameCurrencySpent.Subscribe(this, &SpendingLedger::OnSpent); }
    void OnDestroy() override {
        EventManager::GameCurrencySpent.Unsubscribe(this, &SpendingLedger::OnSpent);
    }
    void OnSpent(CurrencyType type, float price) {
        if (type == CurrencyType::Gold) spent += price;
    }
    double spent = 0.0;
};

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
    void SetUp() override {
        const char* root = std::getenv("MD_SOURCE_DIR");
        auto loaded = Game::LoadTuning(std::string(root ? root : ".") + "/assets");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        tuning = std::make_unique<Game::Tuning>(std::move(loaded.value()));
    }

    // Every pool stays within what it needed at its busiest, and every zombie has come back
    // exactly once for every life it has finished.
    void CheckPools(const Battlefield& field) {
        GameplayController& c = *field.gameplayController;
        for (const auto& ref : c.zombiePoolsController->pools) {
            const ZombiePool& pool = *ref;
            EXPECT_LE(pool.Population(), std::max(pool.poolSize, pool.PeakOut())) << pool.gameObject().name();
            for (const engine::Transform* t : pool.poolParent->children()) {
                const auto* member = t->gameObject().GetComponent<PoolMember>();
                const auto* zombie = t->gameObject().GetComponent<ZombieController>();
                ASSERT_NE(member, nullptr);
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
        EXPECT_LE(c.hitTextPool->Population(), std::max(c.hitTextPool->poolSize, c.hitTextPool->PeakOut()));
    }

    Outcome RunBattle(uint64_t seed) {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        engine::SetAnalyticsService(std::make_unique<engine::RecordingAnalytics>());
        engine::SetHapticsService(std::make_unique<engine::RecordingHaptics>());
        engine::Time::SetTimeScale(1.0f);
        auto runtime = std::make_unique<engine::Engine>(engine::EngineOptions{seed});
        Battlefield field;
        SpendingLedger* wallet = nullptr;
        engine::World& world = runtime->world();
        RegisterLevelScenes(world);
        world.RegisterScene("Main", [&](engine::Scene& scene) {
            auto& manager = scene.CreateGameObject("GameManager").AddComponent<Game::GameManager>();
            manager.gameSettingslv1 = tuning->level1.get();
            manager.gameSettingslv2 = tuning->laterLevels.get();
            field = BuildBattlefield(scene, *tuning);
            ConnectBattlefield(manager, field);
            wallet = &scene.CreateGameObject("SpendingLedger").AddComponent<SpendingLedger>();
        });
        world.LoadScene("Main");
        const float dt = 1.0f / 60.0f;
        runtime->Tick(dt);
        field.gameplayController->NextLevel();
        field.gameplayController->StartGameplay();
        const float startMoney = CurrencySaveController::GetCurrentAmount(CurrencyType::Gold);
        EXPECT_NE(PlaceTurret(field, TurretType::Gun, 2, 0), nullptr);
        EXPECT_NE(PlaceTurret(field, TurretType::Gun, 3, 1), nullptr);
        EXPECT_NE(PlaceTurret(field, TurretType::Blade, 1, 2), nullptr);
        EXPECT_NE(PlaceTurret(field, TurretType::Gun, 0, 3), nullptr);

        const int frames = 10 * 60 * 60;
        for (int frame = 1; frame <= frames; ++frame) {
            runtime->Tick(dt);
            if (frame % 1800 == 0) {
                // Upgrades whenever the gold allows, as a player would.
                field.economy->MakePurchase(GameEconomyManager::ValueType::ZombieValueUpgradeCost);
                field.economy->MakePurchase(GameEconomyManager::ValueType::SpawnRateCost);
                CheckPools(field);
            }
        }
        CheckPools(field);
        Outcome out;
        out.state = BattleState(field).dump();
        out.gold = CurrencySaveController::GetCurrentAmount(CurrencyType::Gold);
        out.earned = field.stats->goldEarned();
        out.kills = field.stats->kills();
        out.spent = wallet->spent;
        out.startMoney = startMoney;
        runtime.reset();
        return out;
    }

    std::unique_ptr<Game::Tuning> tuning;
};

TEST_F(BattleScenario, TenSeededMinutesStayInTheirPoolsAndRepeatExactly) {
    const Outcome first = RunBattle(2026);
    RecordProperty("kills", static_cast<int>(first.kills));
    EXPECT_GT(first.kills, 100);
    EXPECT_GT(first.spent, 0.0);
    EXPECT_NEAR(first.gold, first.startMoney + first.earned - first.spent,
                1e-4 * (first.earned + first.startMoney));
    const Outcome second = RunBattle(2026);
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.kills, second.kills);
}

}  // namespace
