#include "app/run_assets.h"

#include <utility>

#include "app/assets_folder.h"
#include "content/content.h"
#include "engine/platform/localisation.h"
#include "ui/menu/upgrade_item.h"

namespace {

namespace fs = std::filesystem;

// Moves a loaded table into place; false, with the problem, when it did not load.
template <typename T>
bool Take(Game::TuningResult<T>&& loaded, T& into, std::string& problem) {
    if (!loaded) {
        problem = loaded.error().ToString();
        return false;
    }
    into = std::move(loaded.value());
    return true;
}

// The runner's own assets when this run plays runner levels: the command line's choice, else
// the level type the assets name.
bool LoadLevelAssets(const LaunchOptions& options, RunAssets& out, std::string& problem) {
    auto levelType = LoadLevelType(out.folder);
    if (!levelType) {
        problem = levelType.error().ToString();
        return false;
    }
    const bool runnerLevels = options.levelType.empty()
                                  ? levelType.value() == GameplayController::LevelType::Runner
                                  : options.levelType == "runner";
    if (runnerLevels) {
        RunnerAssets runner;
        if (!Take(LoadRunnerAssets(out.folder), runner, problem)) return false;
        out.runner = std::move(runner);
    }
    // Runner levels keep their own settings assets: a level-1 goal the road's coins can reach.
    return Take(runnerLevels ? Game::LoadTuning(out.folder, out.folder / RunnerAssets::kFolder)
                             : Game::LoadTuning(out.folder),
                out.tuning, problem);
}

// The menu's screens, the texts and every feature around the battle.
bool LoadScreenAssets(RunAssets& out, std::string& problem) {
    const fs::path& assets = out.folder;
    if (!Take(UI::LoadScreensAssets(assets), out.screens, problem)) return false;
    if (!Take(LoadUpgradeData(assets, Casual::Scripts::IsKnownUpgradeIcon), out.upgrades, problem))
        return false;
    if (auto error = engine::Localisation::CheckTables(assets / "localisation")) {
        problem = *error;
        return false;
    }
    return Take(Retention::LoadWheelOfFortuneData(assets), out.wheel, problem) &&
           Take(Retention::LoadNotificationSettings(assets), out.reminder, problem) &&
           Take(LoadDailyMissionsData(assets), out.missions, problem) &&
           Take(LoadLoginRewardsData(assets), out.loginRewards, problem) &&
           Take(Retention::LoadLeaderboardData(assets), out.leaderboard, problem) &&
           Take(Retention::LoadLeaguesData(assets), out.leagues, problem) &&
           Take(Retention::LoadMiniGameData(assets), out.miniGame, problem);
}

}  // namespace

SceneData RunAssets::Data(bool showDebugPanel) const {
    SceneData data{&tuning, &screens, showDebugPanel, &upgrades};
    data.wheel = &wheel;
    data.notifications = &reminder;
    data.dailyMissions = &missions;
    data.loginRewards = &loginRewards;
    data.leaderboard = &leaderboard;
    data.leagues = &leagues;
    if (runner) data.runner = &*runner;
    data.miniGame = &miniGame;
    return data;
}

std::string LoadRunAssets(const LaunchOptions& options, RunAssets& out) {
    out.folder = options.assetsDir.empty() ? DefaultAssetsFolder() : fs::path(options.assetsDir);
    std::string problem;
    if (!LoadLevelAssets(options, out, problem)) return problem;
    // The sound table is checked against the recipes the content registers.
    Content::RegisterAll();
    LoadScreenAssets(out, problem);
    return problem;
}
