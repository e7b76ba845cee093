#pragma once
// SceneLevelController: maps the saved level number onto the list of level scenes (cycling when
// the number passes the end of the list) and swaps the loaded level scene beside the main scene
// when the battle controller asks for the next level.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/events/world_event.h"

class SceneLevelController : public engine::Component {
public:
    static inline engine::WorldEvent<struct LevelSceneOnPreLevelDestroyedList> OnPreLevelDestroyed;
    static inline engine::WorldEvent<struct LevelSceneOnLevelCompletedList, std::string>
        OnLevelCompleted;
    static inline engine::WorldEvent<struct LevelSceneOnLevelLoadedList, std::string> OnLevelLoaded;

    std::vector<std::string> levels;
    int levelCount = 0;

    void Awake() override { CalculateCurrentLevelIndex(); }

    void CalculateCurrentLevelIndex();
    void IncreaseLevel();
    void DecreaseLevel();
    void SetLevel(int lv);
    // Unloads the level scene requested last (if any) and loads the current one beside the
    // others; the callback runs once the new scene is in.
    void PrepareNewLevel(const std::function<void()>& onFinishCallback = {});

    int index() const { return _index; }
    bool isLevel() const { return _isLevel; }
    const std::string& lastLevel() const { return _lastLevel; }

private:
    int LevelCountInList() const;

    int _index = 0;
    bool _isLevel = false;
    std::string _lastLevel;
};
