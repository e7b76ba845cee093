/*
 * Keeps the place in the runner levels and swaps one built level for the next. Awake parses the id
 * list, fills the ordered and random lists and picks an index from the saved level. IncreaseLevel
 * and DecreaseLevel change the index and the saved level but leave the built level alone until
 * PrepareNewLevel destroys it and builds the next. _isRandom decides which list currentLevelIndex
 * points into, so the two have to be set together.
 */
#include "runner/level_controller.h"

#include <charconv>

#include "core/level_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Truncating division keeps the dividend's sign; an empty list gives index 0.
int Wrap(int value, size_t count) { return count == 0 ? 0 : value % static_cast<int>(count); }

}  // namespace

// The order matters: CreateLevelData looks up the parsed ids, and the index depends on the size of
// the ordered list.
void LevelController::Awake() {
    GetLevelOrderIDs();
    CreateLevelData();
    debugMode = false;
    CalculateCurrentLevelIndex();
}

void LevelController::GetLevelOrderIDs() {
    _levelOrderID.clear();
    const std::string all = Trim(levelOrder);
    size_t start = 0;
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        const std::string part = Trim(all.substr(start, comma - start));
        int id = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        // An entry counts only if from_chars read all of it, so "3, 4a, 7" gives 3 and 7; the rest
        // is dropped without a message.
        if (!part.empty() && error == std::errc() && end == part.data() + part.size()) {
            _levelOrderID.push_back(id);
        }
        start = comma + 1;
    }
}

void LevelController::CreateLevelData() {
    levelDataRandom.clear();
    orderedLevelData.clear();
    for (const LevelData& level : levelData) {
        if (!level.isTutorial) levelDataRandom.push_back(level);
    }
    // Walks the order rather than the levels, so an id listed twice is played twice. Where two
    // levels share an id, the first one wins.
    for (int id : _levelOrderID) {
        const LevelData* found = nullptr;
        for (const LevelData& level : levelData) {
            if (level.levelID == id) {
                found = &level;
                break;
            }
        }
        if (!found) {
            engine::Log::Error("Invalid level id: ", id);
            continue;
        }
        orderedLevelData.push_back(*found);
    }
}

int LevelController::RandomIndex() const {
    return engine::Random::Range(0, static_cast<int>(levelDataRandom.size()));
}

void LevelController::CalculateCurrentLevelIndex() {
    const int level = Save::LevelSaveData::GetLevel();
    levelCount = level;
    if (isRandomActive && level >= static_cast<int>(orderedLevelData.size())) {
        _isRandom = true;
        currentLevelIndex = RandomIndex();
    } else {
        _isRandom = false;
        // Saved levels count from 1 and indices from 0: level 7 with 5 ordered levels gives 6 % 5
        // = 1.
        currentLevelIndex = Wrap(level - 1, orderedLevelData.size());
    }
}

void LevelController::IncreaseLevel(bool retry) {
    if (!retry) {
        ++currentLevelIndex;
        if (isRandomActive && levelCount >= static_cast<int>(orderedLevelData.size())) {
            _isRandom = true;
            currentLevelIndex = RandomIndex();
        } else {
            _isRandom = false;
            // Stepping past the last of 5 ordered levels starts the list again: 5 % 5 = 0.
            currentLevelIndex = Wrap(currentLevelIndex, orderedLevelData.size());
        }
    }
    const int next = Save::LevelSaveData::GetLevel() + 1;
    Save::LevelSaveData::SetLevel(next);
    levelCount = next;
}

void LevelController::DecreaseLevel() {
    currentLevelIndex = std::max(currentLevelIndex - 1, 0);
    if (levelCount < static_cast<int>(orderedLevelData.size())) {
        _isRandom = false;
    } else {
        _isRandom = true;
        currentLevelIndex = RandomIndex();
    }
    // The saved level is kept at 1 or above.
    const int previous = std::max(Save::LevelSaveData::GetLevel() - 1, 1);
    Save::LevelSaveData::SetLevel(previous);
    levelCount = previous;
}

void LevelController::PrepareNewLevel() {
    DestroyLevel();
    CreateLevelRuntime();
}

void LevelController::DestroyLevel() {
    // The callback has to run first, while the level and its runner still exist.
    if (LevelManager* level = activeLevel.Get(); level && onLevelDestroying)
        onLevelDestroying(*level, playerController.Get());
    if (LevelManager* level = activeLevel.Get()) engine::Destroy(&level->gameObject());
    if (PlayerController* player = playerController.Get()) engine::Destroy(&player->gameObject());
    activeLevel = nullptr;
    playerController = nullptr;
}

void LevelController::CreateLevelRuntime() {
    const std::vector<LevelData>& list = _isRandom ? levelDataRandom : orderedLevelData;
    RuntimeLevelCreator* creator = runtimeLevelCreator.Get();
    // PrepareNewLevel has already destroyed the old level by now, so giving up here leaves no
    // level and no runner.
    if (list.empty() || !creator || !playerControllerPrefab) {
        engine::Log::Error("Runner levels: no level to build (",
                           list.empty() ? "the level list is empty" : "the layer is not wired",
                           ")");
        return;
    }
    PlayerController* player = playerControllerPrefab(nullptr);
    playerController = player;
    // The clamp keeps the lookup inside the list when the index is negative, as Wrap leaves it for
    // a saved level of 0.
    activeLevelData = list[static_cast<size_t>(
        std::clamp(currentLevelIndex, 0, static_cast<int>(list.size()) - 1))];
    LevelManager* level = creator->CreateLevel(activeLevelData);
    activeLevel = level;
    currentLevelID = activeLevelData.levelID;
    if (player) {
        // The splines exist only once the level is built, so the runner, though created first,
        // gets them here; its Start places it on the first one.
        player->splineList = level->splineList;
        player->cameraController = cameraController;
    }
    if (onLevelBuilt) onLevelBuilt(*level, activeLevelData);
}
