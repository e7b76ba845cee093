#pragma once
// A running battlefield for tests: the game's main scene on hand-made tuning tables, seeded, with
// its screens held on the loading screen so nothing but the test drives the battle under them,
// and frames stepped through the engine's own frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle_assets.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"
#include "persistence/game_economy_manager.h"
#include "tests/support/scene_harness.h"

namespace battle_test {

inline TurretData GunRow(int level) {
    TurretData row;
    row.level = level;
    row.type = TurretType::Gun;
    row.stats = {10.0f * static_cast<float>(level + 1), 2.0f, 5.5f, 18.0f};
    row.prefab = "gun_" + std::to_string(level);
    row.bulletPrefab = "bullet_" + std::to_string(level);
    row.muzzleParticle = "muzzle_flash";
    row.explosionParticle = "bullet_impact_" + std::to_string(level);
    return row;
}

inline TurretData BladeRow(int level, bool skill) {
    TurretData row;
    row.level = level;
    row.type = TurretType::Blade;
    row.hasScaleSkill = skill;
    row.prefab = "blade_" + std::to_string(level);
    return row;
}

class BattleFixture : public ::testing::Test {
protected:
    static constexpr float kDt = test_support::SceneHarness::kDt;
    // Longer than any test runs: the state machine never reaches the menu, whose opening
    // prepares a new level.
    static constexpr float kLoadingHeldSeconds = 1.0e5f;

    BattleFixture() {
        harness.options.sound = test_support::SceneSound::Off;
        harness.options.debugPanel = false;
        harness.screensAssets.settings.loadingHalfSeconds = kLoadingHeldSeconds;
        auto turrets = std::make_unique<TurretsData>();
        for (int i = 0; i < 5; ++i) turrets->gunTurrets.push_back(GunRow(i));
        for (int i = 0; i < 4; ++i) turrets->bladeTurrets.push_back(BladeRow(i, i >= 2));
        auto zombies = std::make_unique<ZombiesData>();
        zombies->zombies = {{0, 30.0f, 1.0f, 1.0f, "zombie_green"},
                            {1, 80.0f, 2.5f, 1.2f, "zombie_blue"},
                            {2, 200.0f, 6.0f, 1.5f, "zombie_red"}};
        settings = Game::GameSettings{};
        settings.turretsData = turrets.get();
        settings.zombiesData = zombies.get();
        harness.tuning.turretTables.clear();
        harness.tuning.zombieTables.clear();
        harness.tuning.turretTables["turrets.json"] = std::move(turrets);
        harness.tuning.zombieTables["zombies.json"] = std::move(zombies);
    }

    TurretsData& turretTable() { return *harness.tuning.turretTables["turrets.json"]; }
    ZombiesData& zombieTable() { return *harness.tuning.zombieTables["zombies.json"]; }

    // Builds the main scene and runs its first frame (every Start done); the battle waits for
    // the test to start it.
    void Build(uint64_t seed = 7) {
        if (harness.built()) TearDownWorld();
        harness.options.seed = seed;
        *harness.tuning.laterLevels = settings;
        harness.Build();
        ASSERT_TRUE(harness.built());
        runtime = &harness.engine();
        manager = &harness.gameManager();
    }

    void TearDownWorld() {
        harness.TearDown();
        runtime = nullptr;
        manager = nullptr;
    }

    void Step(int frames = 1, float dt = kDt) { harness.Step(frames, dt); }
    void Run(float seconds, float dt = kDt) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }

    // Sets the gold through the battle screen's wallet, as the battle does.
    void SetGold(float gold) {
        Casual::Scripts::CurrencyController& wallet = *harness.scene().gameplay.wallet;
        wallet.wallet->Credit(Game::CurrencyType::Gold, gold - wallet.currencyAmount());
    }

    ZombiePool& zombiePool(int level) {
        return *field.gameplayController->zombiePoolsController->GetPool(level);
    }

    // A zombie of `level` taken from its pool and put at a known place.
    ZombieController& TakeZombie(int level, glm::vec3 at) {
        ZombieController* z = zombiePool(level).GetObjectFromPool(at);
        z->transform().SetPosition(at);
        return *z;
    }

    test_support::SceneHarness harness;
    Game::GameSettings& settings = *harness.tuning.level1;
    BattlefieldOptions& options = harness.options.battlefield;
    engine::RecordingAnalytics* analytics = &harness.analytics();
    engine::RecordingHaptics* haptics = &harness.haptics();
    engine::Engine* runtime = nullptr;
    Game::GameManager* manager = nullptr;
    Battlefield& field = harness.scene().battlefield;
};

}  // namespace battle_test
