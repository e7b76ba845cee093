/*
 * Keeps the saved level number and _index, the position in the scene list, as separate values.
 * PrepareNewLevel looks only at _index, so after SetLevel, which changes just the save,
 * CalculateCurrentLevelIndex must run before the new number has an effect on the scene.
 */
#include "levels/scene_level_controller.h"

#include "core/level_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

int SceneLevelController::LevelCountInList() const { return static_cast<int>(levels.size()); }

void SceneLevelController::CalculateCurrentLevelIndex() {
    const int level = Save::LevelSaveData::GetLevel();
    levelCount = level;
    const int count = LevelCountInList();
    if (count == 0) {
        _index = 0;
        return;
    }
    // A saved level of 0 or below (debug options only) would give a negative remainder; the list
    // cycles backwards instead, so the index always names a scene.
    _index = static_cast<int>((static_cast<long long>(level) - 1) % count);
    // With 3 scenes, level 5 gives 4 % 3 = 1, while level 0 gives -1, which becomes 2.
    if (_index < 0) _index += count;
}

void SceneLevelController::IncreaseLevel() {
    ++_index;
    Save::LevelSaveData::IncreaseLevel();
    const int count = LevelCountInList();
    _index = count > 0 ? _index % count : 0;
}

void SceneLevelController::DecreaseLevel() { _index = _index - 1 > 0 ? _index - 1 : 0; }

void SceneLevelController::SetLevel(int lv) { Save::LevelSaveData::SetLevel(lv); }

void SceneLevelController::PrepareNewLevel(const std::function<void()>& onFinishCallback) {
    if (levels.empty()) {
        engine::Log::Error("SceneLevelController: no level scenes in the list");
        return;
    }
    engine::World& world = gameObject().scene().world();
    if (_isLevel) {
        // Both events come before the unload, while listeners can still reach the old scene.
        OnPreLevelDestroyed.Raise();
        OnLevelCompleted.Raise(_lastLevel);
        world.UnloadScene(_lastLevel);
    }
    _isLevel = true;
    const std::string name = levels[static_cast<size_t>(_index)];
    _lastLevel = name;
    // Listeners get the name before LoadScene is called, so they cannot count on the scene's
    // objects yet.
    OnLevelLoaded.Raise(name);
    if (!world.LoadScene(name)) return;
    if (onFinishCallback) onFinishCallback();
}
