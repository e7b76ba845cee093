#pragma once
// A running battle screen for tests: fresh stores and services, hand-made turret tables, the
// battlefield and the gameplay panel built into a main scene with a GameManager, frame stepping
// through the engine's own frame loop, and pointer input fed the way a finger makes it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "app/scenes/battlefield.h"
#include "app/scripting/scene_targets.h"
#include "inventory/gameplay_panel.h"
#include "inventory/inventory_context.h"
#include "inventory/inventory_item_controller.h"
#include "inventory/turret_placement.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"
#include "persistence/player_pref_keys.h"

namespace inventory_test {

inline TurretData Row(TurretType type, int level) {
    TurretData row;
    row.level = level;
    row.type = type;
    row.stats = {10.0f, 2.0f, 5.0f, 18.0f};
    const std::string kind = type == TurretType::Gun ? "gun_" : "blade_";
    row.prefab = kind + std::to_string(level);
    row.sprite = kind + "card_" + std::to_string(level);
    row.bulletPrefab = "bullet_" + std::to_string(level);
    row.muzzleParticle = "muzzle_flash";
    row.explosionParticle = "bullet_impact_" + std::to_string(level);
    return row;
}

class InventoryFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kGunRows = 4;
    static constexpr int kBladeRows = 3;

    InventoryFixture() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        engine::SetAnalyticsService(std::make_unique<engine::RecordingAnalytics>());
        engine::SetHapticsService(std::make_unique<engine::RecordingHaptics>());
        engine::Time::SetTimeScale(1.0f);
        engine::Input::Reset();
        GameEconomyManager::ReadValues();

        auto turrets = std::make_unique<TurretsData>();
        for (int i = 0; i < kGunRows; ++i) turrets->gunTurrets.push_back(Row(TurretType::Gun, i));
        for (int i = 0; i < kBladeRows; ++i)
            turrets->bladeTurrets.push_back(Row(TurretType::Blade, i));
        auto zombies = std::make_unique<ZombiesData>();
        zombies->zombies = {{0, 30.0f, 1.0f, 1.0f, "zombie_green"},
                            {1, 80.0f, 2.5f, 1.2f, "zombie_blue"},
                            {2, 200.0f, 6.0f, 1.5f, "zombie_red"}};
        settings.turretsData = turrets.get();
        settings.zombiesData = zombies.get();
        settings.startMoney = 100.0f;
        tuning.turretTables["turrets.json"] = std::move(turrets);
        tuning.zombieTables["zombies.json"] = std::move(zombies);

        _previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
        });
    }

    ~InventoryFixture() override {
        TearDownWorld();
        BattleAssets::Clear();
        engine::Log::SetSink(_previousSink);
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    TurretsData& turretTable() { return *tuning.turretTables["turrets.json"]; }

    // Builds the main scene with the battlefield and the gameplay panel, then runs its first
    // frame (every Start done).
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
            manager->gameplayController = field.gameplayController;

            engine::GameObject& canvasObject = scene.CreateGameObject("GameplayCanvas");
            canvasObject.AddComponent<engine::RectTransform>();
            canvasObject.AddComponent<engine::CanvasScaler>();
            canvasObject.AddComponent<engine::Canvas>();
            engine::GameObject& panelObject =
                scene.CreateGameObject("GameplayPanel", &canvasObject.transform());
            panelObject.AddComponent<engine::RectTransform>().Stretch();
            panel = BuildGameplayPanel(panelObject.transform(), field.gameplayController.Get(), field.boardAnchors, nullptr, panelOptions);
        });
        world.LoadScene("Main");
        Step();
    }

    // The game closed and started again on the same preference store.
    void Restart() {
        TearDownWorld();
        GameEconomyManager::ReadValues();
        Build();
    }

    void TearDownWorld() {
        runtime.reset();
        BattleContext::Current() = BattleContext{};
        InventoryContext::Current() = InventoryContext{};
        manager = nullptr;
    }

    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }
    void Run(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    // Sets the gold through the wallet, as the battle does.
    void SetGold(float gold) {
        panel.wallet->AddCurrencyNoAnim(gold - panel.wallet->currencyAmount());
    }
    float Gold() const {
        return CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    }

    // Where a finger touching the named element lands, found as scripts find it. It need only be
    // on screen: some tests tap a greyed-out button on purpose.
    static glm::vec2 PointOf(const std::string& name) {
        const engine::TapTarget target = SceneTargets().Find(name);
        EXPECT_TRUE(target.point.has_value()) << name << ": " << target.why;
        return target.point.value_or(glm::vec2(-1000.0f));
    }

    void Tap(glm::vec2 at) {
        engine::Input::FeedPointer(true, at);
        Step();
        engine::Input::FeedPointer(false, at);
        Step();
    }
    void Tap(const std::string& name) { Tap(PointOf(name)); }

    // Press, slide over a few frames, release; then let the card's flight end.
    void Drag(glm::vec2 from, glm::vec2 to, bool settle = true) {
        Press(from);
        MoveAndRelease(to);
        if (settle) Run(0.3f);
    }
    void Drag(const std::string& from, const std::string& to) { Drag(PointOf(from), PointOf(to)); }
    void Press(glm::vec2 at) {
        engine::Input::FeedPointer(true, at);
        Step();
        _pressedAt = at;
    }
    void MoveAndRelease(glm::vec2 to) {
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            engine::Input::FeedPointer(true,
                                       glm::mix(_pressedAt, to, static_cast<float>(i) / kSteps));
            Step();
        }
        engine::Input::FeedPointer(false, to);
        Step();
    }

    // A point on screen over neither UI nor the board.
    glm::vec2 EmptySpace() const { return {540.0f, 900.0f}; }

    InventorySlot& Bench(int i) { return *panel.benchSlots.at(static_cast<size_t>(i)); }
    TurretSlot& Board(int i) { return *panel.boardSlots.at(static_cast<size_t>(i)); }

    // A turret of the type and level on a bench slot, as a restore would make it.
    TurretController& PutOnBench(int slot, TurretType type, int level) {
        TurretController* turret =
            TurretPlacement::CreateTurret(InventoryContext::Current().turretPrefab, type, level);
        EXPECT_NE(turret, nullptr);
        TurretPlacement::CardOf(*turret)->PlaceOnSlot(&Bench(slot), false);
        return *turret;
    }
    TurretController& PutOnBoard(int slot, TurretType type, int level) {
        TurretController* turret =
            TurretPlacement::CreateTurret(InventoryContext::Current().turretPrefab, type, level);
        EXPECT_NE(turret, nullptr);
        EXPECT_TRUE(TurretPlacement::PlaceOnSlot(*turret, Board(slot)));
        return *turret;
    }

    static int BenchCode(int i) { return PlayerPrefKeys::GetInventorySlotInfo(std::to_string(i)); }
    static int BoardCode(int i) { return PlayerPrefKeys::GetTurretSlotInfo(std::to_string(i)); }

    static std::optional<TurretKind> KindIn(const InventorySlot& slot) {
        if (const TurretController* t = slot.GetPlacedTurret()) return TurretPlacement::KindOf(*t);
        return std::nullopt;
    }
    static std::optional<TurretKind> KindIn(const TurretSlot& slot) {
        if (const TurretController* t = slot.GetPlacedTurret()) return TurretPlacement::KindOf(*t);
        return std::nullopt;
    }

    Game::GameSettings settings;
    Game::Tuning tuning;
    BattlefieldOptions options;
    GameplayPanelOptions panelOptions;
    std::unique_ptr<engine::Engine> runtime;
    Game::GameManager* manager = nullptr;
    Battlefield field;
    GameplayPanel panel;
    std::vector<std::string> warnings;

  private:
    engine::Log::Sink _previousSink;
    glm::vec2 _pressedAt{0.0f};
};

}  // namespace inventory_test
