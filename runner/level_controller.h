#pragma once
// LevelController: the runner level layer. It picks the level to play from the ordered list of
// level ids and, once that is used up and the random pool is on, from the non-tutorial levels at
// random; it builds the chosen level with the creator and gives it a fresh runner. The battle
// controller calls it through RunnerLevels.
#include <functional>
#include <string>
#include <vector>

#include "battle_flow/runner_levels.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "levels/camera_controller.h"
#include "runner/level_data.h"
#include "runner/level_manager.h"
#include "runner/player_controller.h"
#include "runner/runtime_level_creator.h"

class LevelController : public RunnerLevels {
public:
    std::string levelOrder;
    engine::Prefab<PlayerController> playerControllerPrefab;
    engine::Ref<RuntimeLevelCreator> runtimeLevelCreator;
    std::vector<LevelData> levelData;
    std::vector<LevelData> orderedLevelData;
    std::vector<LevelData> levelDataRandom;
    bool isRandomActive = false;
    bool debugMode = false;
    engine::Ref<LevelManager> activeLevel;
    int currentLevelID = 0;
    int levelCount = 0;
    int currentLevelIndex = 0;
    LevelData activeLevelData;
    engine::Ref<PlayerController> playerController;
    // Handed to every runner: its tracker becomes the cameras' target.
    engine::Ref<CameraController> cameraController;
    // Called with every level just built (the road's coins and obstacles go on it).
    std::function<void(LevelManager&, const LevelData&)> onLevelBuilt;
    // Called with the level in play (and its runner, if any) just before it is destroyed.
    std::function<void(LevelManager&, PlayerController*)> onLevelDestroying;

    void Awake() override;

    void IncreaseLevel(bool retry) override;
    void DecreaseLevel() override;
    void CalculateCurrentLevelIndex() override;
    void PrepareNewLevel() override;

    bool isRandom() const { return _isRandom; }
    const std::vector<int>& levelOrderIDs() const { return _levelOrderID; }

private:
    void GetLevelOrderIDs();
    void CreateLevelData();
    void DestroyLevel();
    void CreateLevelRuntime();
    int RandomIndex() const;

    bool _isRandom = false;
    std::vector<int> _levelOrderID;
};
