#pragma once
// A running battle screen for tests: the game's main scene on hand-made turret tables, started
// into a battle from the menu, with frames stepped through the engine's own frame loop and
// pointer input fed the way a finger makes it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scripting/scene_targets.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/engine.h"
#include "inventory/gameplay_panel.h"
#include "inventory/inventory_item_controller.h"
#include "inventory/turret_placement.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"
#include "persistence/player_pref_keys.h"
#include "tests/support/scene_harness.h"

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
    static constexpr float kDt = test_support::SceneHarness::kDt;
    static constexpr int kGunRows = 4;
    static constexpr int kBladeRows = 3;

    // The shipped scene on small hand-made tables, so prices and levels stay easy to reason about.
    InventoryFixture() {
        harness.options.sound = test_support::SceneSound::Off;
        harness.options.debugPanel = false;
        auto turrets = std::make_unique<TurretsData>();
        for (int i = 0; i < kGunRows; ++i) turrets->gunTurrets.push_back(Row(TurretType::Gun, i));
        for (int i = 0; i < kBladeRows; ++i)
            turrets->bladeTurrets.push_back(Row(TurretType::Blade, i));
        auto zombies = std::make_unique<ZombiesData>();
        zombies->zombies = {{0, 30.0f, 1.0f, 1.0f, "zombie_green"},
                            {1, 80.0f, 2.5f, 1.2f, "zombie_blue"},
                            {2, 200.0f, 6.0f, 1.5f, "zombie_red"}};
        settings = Game::GameSettings{};
        settings.turretsData = turrets.get();
        settings.zombiesData = zombies.get();
        settings.startMoney = 100.0f;
        harness.tuning.turretTables.clear();
        harness.tuning.zombieTables.clear();
        harness.tuning.turretTables["turrets.json"] = std::move(turrets);
        harness.tuning.zombieTables["zombies.json"] = std::move(zombies);
    }

    TurretsData& turretTable() { return *harness.tuning.turretTables["turrets.json"]; }

    // Builds the main scene and goes through the intro and loading into the menu.
    void BuildToMenu(uint64_t seed = 7) {
        harness.options.seed = seed;
        *harness.tuning.laterLevels = settings;
        harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
        harness.Build();
        ASSERT_TRUE(harness.built());
        manager = &harness.gameManager();
        harness.BootToMenu(0.1f);
    }

    // Then starts a battle with the menu's button: the battle screen is up and takes taps once
    // the camera has arrived, so the board's screen points hold still.
    void Build(uint64_t seed = 7) {
        BuildToMenu(seed);
        if (!harness.built()) return;
        harness.StartBattle();
        harness.SettleCamera();
    }

    // The game closed and started again on the same preference store.
    void Restart() {
        TearDownWorld();
        Build(harness.options.seed);
    }

    void TearDownWorld() {
        harness.TearDown();
        manager = nullptr;
    }

    void Step(int frames = 1, float dt = kDt) { harness.Step(frames, dt); }
    void Run(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    // Sets the gold through the wallet, as the battle does.
    void SetGold(float gold) {
        panel.wallet->wallet->Credit(Game::CurrencyType::Gold,
                                     gold - panel.wallet->currencyAmount());
    }
    float Gold() const { return harness.Gold(); }

    // Where a finger touching the named element lands, found as scripts find it. It need only be
    // on screen: some tests tap a greyed-out button on purpose.
    static glm::vec2 PointOf(const std::string& name) {
        const engine::TapTarget target = SceneTargets().Find(name);
        EXPECT_TRUE(target.point.has_value()) << name << ": " << target.why;
        return target.point.value_or(glm::vec2(-1000.0f));
    }

    void Tap(glm::vec2 at) { harness.Tap(at); }
    void Tap(const std::string& name) { Tap(PointOf(name)); }

    // Press, slide over a few frames, release; then let the card's flight end.
    void Drag(glm::vec2 from, glm::vec2 to, bool settle = true) {
        Press(from);
        MoveAndRelease(to);
        if (settle) Run(0.3f);
    }
    void Drag(const std::string& from, const std::string& to) { Drag(PointOf(from), PointOf(to)); }
    void Press(glm::vec2 at) { harness.Press(at); }
    void MoveAndRelease(glm::vec2 to) { harness.MoveAndRelease(to); }

    // A point on screen over neither UI nor the board.
    glm::vec2 EmptySpace() const { return {540.0f, 900.0f}; }

    InventorySlot& Bench(int i) { return *panel.benchSlots.at(static_cast<size_t>(i)); }
    TurretSlot& Board(int i) { return *panel.boardSlots.at(static_cast<size_t>(i)); }

    // A turret of the type and level on a bench slot, as a restore would make it.
    TurretController& PutOnBench(int slot, TurretType type, int level) {
        TurretController* turret = TurretPlacement::CreateTurret(panel.turretPrefab, type, level);
        EXPECT_NE(turret, nullptr);
        TurretPlacement::CardOf(*turret)->PlaceOnSlot(&Bench(slot), false);
        return *turret;
    }
    TurretController& PutOnBoard(int slot, TurretType type, int level) {
        TurretController* turret = TurretPlacement::CreateTurret(panel.turretPrefab, type, level);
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

    test_support::SceneHarness harness;
    Game::GameSettings& settings = *harness.tuning.level1;
    BattlefieldOptions& options = harness.options.battlefield;
    GameplayPanelOptions& panelOptions = harness.options.gameplayPanel;
    Game::GameManager* manager = nullptr;
    Battlefield& field = harness.scene().battlefield;
    GameplayPanel& panel = harness.scene().gameplay;
    const std::vector<std::string>& warnings = harness.warnings();
};

}  // namespace inventory_test
