#pragma once
// The runner levels' designer data, from assets/runner/: which level type a run plays
// (level_type.json, scene levels unless it says otherwise), the level assets and their order
// (levels.json), the stage table ("StagesInfo", kept as text: the creator reads it) and the
// runner's and road's tuning (runner.json). Every value is checked on load; a bad file is one
// TuningError naming the file and the JSON path.
#include <filesystem>
#include <string>
#include <vector>

#include "battle_flow/gameplay_controller.h"
#include "core/tuning.h"
#include "runner/level_data.h"
#include "runner/road_pickups.h"

struct RunnerPlayerTuning {
    float startDistance = 3.0f;
    float moveSpeed = 4.0f;
};

struct RunnerAssets {
    static constexpr const char* kFolder = "runner";

    std::string levelOrder;
    bool isRandomActive = false;
    std::vector<LevelData> levels;
    std::string stagesInfo;
    RunnerPlayerTuning player;
    RoadContentTuning road;
};

// From the text of level_type.json: {"levelType": "Scene"} or {"levelType": "Runner"}.
Game::TuningResult<GameplayController::LevelType> ParseLevelType(std::string_view text,
                                                                 const std::string& file);
// assets/runner/level_type.json; a missing file means scene levels.
Game::TuningResult<GameplayController::LevelType> LoadLevelType(
    const std::filesystem::path& assetsDirectory);

Game::TuningResult<RunnerAssets> ParseRunnerLevels(std::string_view levelsJson,
                                                   std::string_view runnerJson,
                                                   const std::string& levelsFile,
                                                   const std::string& runnerFile);
// levels.json, StagesInfo.json and runner.json from assets/runner/.
Game::TuningResult<RunnerAssets> LoadRunnerAssets(const std::filesystem::path& assetsDirectory);
