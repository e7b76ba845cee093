#pragma once
// A running battlefield for tests: fresh stores and services, a seeded engine, hand-made tuning
// tables, the battlefield built into a main scene with a GameManager, and frame stepping through
// the engine's own frame loop.
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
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
#include "persistence/game_economy_manager.h"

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
    static constexpr float kDt = 1.0f / 60.0f;

    BattleFixture() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        analytics = recording.get();
        engine::SetAnalyticsService(std::move(recording));
        auto haptic = std::make_unique<engine::RecordingHaptics>();
        haptics = haptic.get();
        engine::SetHapticsService(std::move(haptic));
        engine::Time::SetTimeScale(1.0f);

        auto turrets = std::make_unique<TurretsData>();
        for (int i = 0; i < 5; ++i) turrets->gunTurrets.push_back(GunRow(i));
        for (int i = 0; i < 4; ++i) turrets->bladeTurrets.push_back(BladeRow(i, i >= 2));
        auto zombies = std::make_unique<ZombiesData>();
        zombies->zombies = {{0, 30.0f, 1.0f, 1.0f, "zombie_green"},
                            {1, 80.0f, 2.5f, 1.2f, "zombie_blue"},
                            {2, 200.0f, 6.0f, 1.5f, "zombie_red"}};
        settings.turretsData = turrets.get();
        settings.zombiesData = zombies.get();
        tuning.turretTables["turrets.json"] = std::move(turrets);
        tuning.zombieTables["zombies.json"] = std::move(zombies);
    }

    ~BattleFixture() override {
        runtime.reset();
        BattleAssets::Clear();
        engine::Time::SetTimeScale(1.0f);
    }

    TurretsData& turretTable() { return *tuning.turretTables["turrets.json"]; }
    ZombiesData& zombieTable() { return *tuning.zombieTables["zombies.json"]; }

    // Builds the main scene and runs its first frame (every Start done).
    void Build(uint64_t seed = 7) {
        runtime = std::make_unique<engine::Engine>(engine::EngineOptions{seed});
        engine::World& world = runtime->world();
        RegisterLevelScenes(world);
        world.RegisterScene("Main", [this](engine::Scene& scene) {
            engine::GameObject& go = scene.CreateGameObject("GameManager");
            manager = &go.AddComponent<Game::GameManager>();
            manager->gameSettingslv1 = &settings;
            manager->gameSettingslv2 = &settings;
            field = BuildBattlefield(scene, tuning, options);
            ConnectBattlefield(*manager, field);
        });
        world.LoadScene("Main");
        Step();
    }

    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }
    void Run(float seconds, float dt = kDt) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }

    ZombiePool& zombiePool(int level) { return *field.gameplayController->zombiePoolsController->GetPool(level); }

    // A zombie of `level` taken from its pool and put at a known place.
    ZombieController& TakeZombie(int level, glm::vec3 at) {
        ZombieController* z = zombiePool(level).GetObjectFromPool(at);
        z->transform().SetPosition(at);
        return *z;
    }

    Game::GameSettings settings;
    Game::Tuning tuning;
    BattlefieldOptions options;
    engine::RecordingAnalytics* analytics = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
    std::unique_ptr<engine::Engine> runtime;
    Game::GameManager* manager = nullptr;
    Battlefield field;
};

}  // namespace battle_test
