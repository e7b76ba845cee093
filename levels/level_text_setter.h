#pragma once
// LevelTextSetter: writes the saved level number into a label (" 3" for level 3) at every game
// state change. Before the first change the label shows what the scene put there.
#include <string>

#include "core/event_manager.h"
#include "engine/core/component.h"
#include "engine/ui/text.h"

class LevelTextSetter : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void Awake() override;
    void OnDestroy() override;
    void UpdateLevelText(Game::GameState oldState, Game::GameState newState);

    // What the label shows (also without a label wired).
    const std::string& shownText() const { return _shown; }

private:
    std::string _shown;
    bool _subscribed = false;
};
