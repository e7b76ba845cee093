#pragma once
// The tuning assets one run of the game plays with: every table the scene reads, loaded and
// checked before a service, a window or a scene opens, so a bad asset stops the run with its
// file, JSON path and what was expected, and nothing is half started.
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/scenes/main_scene.h"
#include "core/tuning.h"
#include "persistence/upgrade_data.h"
#include "retention/daily_missions_data.h"
#include "retention/leaderboard_data.h"
#include "retention/league_data.h"
#include "retention/login_rewards_data.h"
#include "retention/mini_game_data.h"
#include "retention/notification_manager.h"
#include "retention/wheel_of_fortune_data.h"
#include "runner/runner_assets.h"
#include "ui/screens/screens_assets.h"

struct RunAssets {
    std::filesystem::path folder;
    std::optional<RunnerAssets> runner;  // runner levels in place of the level scenes
    Game::Tuning tuning;
    UI::ScreensAssets screens;
    UpgradeData upgrades;
    Retention::WheelOfFortuneData wheel;
    Retention::NotificationSettings reminder;
    DailyMissionsData missions;
    LoginRewardsData loginRewards;
    Retention::LeaderboardData leaderboard;
    Retention::LeaguesData leagues;
    Retention::MiniGameData miniGame;

    // What the scene builder reads; valid while these assets live.
    SceneData Data(bool showDebugPanel) const;
};

// Empty when every asset loaded and passed its checks; else the first problem, as a player or
// designer reads it. Registers the game's content on the way (the sound table is checked against
// the recipes it registers).
std::string LoadRunAssets(const LaunchOptions& options, RunAssets& out);
