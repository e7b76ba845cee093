#pragma once
// The battlefield of the main scene, assembled in code the way a scene file would hold it: the
// tower wall, the spawn point, the roof detector, the board and bench anchors, the pools (zombies
// of levels 0–2, bullets and impacts per gun level, zombie hits, floating labels) with pre-fills
// that cover a busy battle, the spawner, the camera rig, the level layer and the battle
// controller. The app wires GameManager to battlefield.gameplayController.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/battle_layers.h"
#include "battle/board_anchor.h"
#include "battle/zombie_spawner.h"
#include "battle_flow/battle_stats.h"
#include "battle_flow/gameplay_controller.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "persistence/game_economy_manager.h"
#include "persistence/wallet.h"

struct BattlefieldOptions {
    std::array<int, 3> zombiePoolSizes{60, 40, 24};
    int bulletPoolSize = 32;  // per gun level
    int impactPoolSize = 8;   // per gun level
    int zombieHitPoolSize = 24;
    int hitTextPoolSize = 24;
    // Pre-filled copies made in one frame over all pools; 0 keeps the warmer's own budget.
    int warmCopiesPerFrame = 0;
    int boardColumns = 4;
    int boardRows = 3;
    int startUnlocked = 4;
    int benchSlots = 6;
    // The main scene's wallet; null: the battlefield makes one.
    engine::Ref<Wallet> wallet;
};

// Handles to what BuildBattlefield made.
struct Battlefield {
    engine::Ref<GameplayController> gameplayController;
    engine::Ref<Wallet> wallet;
    engine::Ref<GameEconomyManager> economy;
    engine::Ref<BattleContext> context;
    engine::Ref<ZombieSpawner> spawner;
    engine::Ref<BattleStats> stats;
    engine::Ref<CameraController> cameraController;
    engine::Ref<SceneLevelController> sceneLevelController;
    engine::Ref<engine::Transform> wall;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::Transform> roofDetector;
    std::vector<engine::Ref<BoardAnchor>> boardAnchors;
    std::vector<engine::Ref<BoardAnchor>> benchAnchors;
};

// Geometry of the wall: zombies climb from the spawn line up to the roof; the board sits below it.
namespace battlefield {
inline constexpr float kSpawnY = -9.0f;
inline constexpr float kRoofY = 6.5f;
inline constexpr float kBoardTopY = 4.5f;
inline constexpr float kBoardSpacing = 1.5f;
inline constexpr float kBenchY = -11.5f;
}  // namespace battlefield

// Registers the templates and materials the tuning tables name (every turret row's model,
// bullet, muzzle flash and impact; every zombie row's material), as simple coloured shapes.
void RegisterBattleAssets(const Game::Tuning& tuning);

// Builds the battlefield into `scene`; call inside the scene's builder (construction open), so
// every field is wired before any Awake. Registers the battle assets first.
Battlefield BuildBattlefield(engine::Scene& scene, const Game::Tuning& tuning,
                             const BattlefieldOptions& options = {});

// Hands the state machine its battle controller and the battle session the state machine whose
// settings are in force. Call inside the scene's builder, right after BuildBattlefield.
void ConnectBattlefield(Game::GameManager& gameManager, const Battlefield& field);

// The level scenes the scene level layer cycles through.
const std::vector<std::string>& LevelSceneNames();
// Registers the level scene builders (each a different look of the tower).
void RegisterLevelScenes(engine::World& world);

// Puts a new turret of the type and level on a board anchor, bypassing the shop (scripts, tests,
// the balance tools). Null when the anchor is locked or taken, or the table lacks the type.
TurretController* PlaceTurret(const Battlefield& field, TurretType type, int level,
                              int anchorIndex);

// The battle as the headless state dump reports it: zombies out of their pools, turrets on the
// board, bullets in flight, kills and the gold they paid, and every pool's counts.
nlohmann::json BattleState(const Battlefield& field);
