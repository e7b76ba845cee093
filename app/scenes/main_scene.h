#pragma once
// The main scene, assembled in code the way a scene file would hold it: the state machine, the
// battlefield and battle controller, the screens and the battle's own panel, wired to each other.
// Level scenes load beside it.
#include "app/scenes/battlefield.h"
#include "app/scenes/runner_scene.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/world.h"
#include "engine/platform/display_mode.h"
#include "inventory/gameplay_panel.h"
#include "inventory/turret_collection.h"
#include "persistence/upgrade_data.h"
#include "persistence/upgrade_save_data.h"
#include "retention/daily_missions.h"
#include "retention/leaderboard_data.h"
#include "retention/league_data.h"
#include "retention/login_rewards.h"
#include "retention/mini_game_data.h"
#include "retention/notification_manager.h"
#include "retention/wheel_of_fortune_data.h"
#include "services/battle_clock.h"
#include "ui/battle/battle_hud.h"
#include "ui/battle/runner_stats_view.h"
#include "ui/battle/tutorial.h"
#include "ui/leaderboard/leaderboard_builder.h"
#include "ui/screens/game_settings_handler.h"
#include "ui/screens/screens_assets.h"
#include "ui/screens/screens_builder.h"

inline constexpr const char* kMainSceneName = "Main";

// What the runner needs to reach after the build.
struct MainScene {
    engine::Ref<Game::GameManager> gameManager;
    Battlefield battlefield;
    UI::Screens screens;
    GameplayPanel gameplay;
    engine::Ref<UI::GameSettingsHandler> featureSwitches;
    engine::Ref<TurretCollection> turretCollection;
    // The upgrade levels (on the object "UpgradeSaveData").
    engine::Ref<Save::UpgradeSaveData> upgradeSaveData;
    engine::Ref<Retention::NotificationManager> notificationManager;
    // The daily missions and the login track (their pop-ups are on the menu).
    engine::Ref<DailyMissions> dailyMissions;
    engine::Ref<LoginRewards> loginRewards;
    // The leaderboard, its rank and league systems (empty without their tunings).
    UI::LeaderboardScreen leaderboard;
    // The battle's pause and speed, its controls and panels, and the first battle's hints.
    engine::Ref<BattleClock> battleClock;
    BattleHudParts battleHud;
    engine::Ref<Tutorial> tutorial;
    // Empty unless the run plays runner levels.
    RunnerLayer runner;
    // The statistics panel's runner page; none without runner levels.
    engine::Ref<UI::Panels::RunnerStatsView> runnerStats;
};

// The designers' data the scene reads; it must outlive the world.
struct SceneData {
    const Game::Tuning* tuning = nullptr;
    const UI::ScreensAssets* screens = nullptr;
    // The debug panel open from the start (--debug).
    bool showDebugPanel = false;
    // The upgrade table; without one the menu has no upgrade screens and no level counts.
    const UpgradeData* upgrades = nullptr;
    // The wheel's face and timing; without it the wheel has no gifts.
    const Retention::WheelOfFortuneData* wheel = nullptr;
    // The generic reminder; without it no reminder is scheduled at start.
    const Retention::NotificationSettings* notifications = nullptr;
    // The missions and the login track; without them the menu shows empty pop-ups.
    const DailyMissionsData* dailyMissions = nullptr;
    const LoginRewardsData* loginRewards = nullptr;
    // The board and the leagues; without both the game has no leaderboard and no climbs.
    const Retention::LeaderboardData* leaderboard = nullptr;
    const Retention::LeaguesData* leagues = nullptr;
    // Runner levels in place of the level scenes; null: scene levels.
    const RunnerAssets* runner = nullptr;
    // The timing shot's wait and gems; without it its button stays closed.
    const Retention::MiniGameData* miniGame = nullptr;
};

// How the scene is built; the defaults are the shipped game. Tests leave out the sound or the
// debug panel, which they do not need, and size the board and the pools.
struct MainSceneOptions {
    BattlefieldOptions battlefield;
    GameplayPanelOptions gameplayPanel;
    // Where the clips come from; null: every synthesized clip. Must outlive the scene.
    const engine::AudioClipBank* clips = nullptr;
    bool buildSound = true;
    bool buildDebugPanel = true;
    // What happened to the save at start, told to the player (none when all went well).
    UI::SaveNotice::Kind saveNotice = UI::SaveNotice::Kind::None;
    // The hand over the UI follows the pointer (--show-hand).
    bool showHand = false;
    // The settings' full-screen switch works this; none: the switch is hidden. Not owned.
    engine::DisplayMode* displayMode = nullptr;
};

// Registers the main scene and the level scenes; `out` is filled when the main scene loads.
void RegisterScenes(engine::World& world, SceneData data, MainScene& out,
                    const MainSceneOptions& options = {});
