#pragma once
// GameplayFlow: what the state machine asks of the battle controller. The battle controller
// (battle_flow/gameplay_controller) implements it, so the game core never depends on battle code.
#include "engine/core/component.h"

namespace Game {

class GameplayFlow : public engine::Component {
public:
    // Starts a battle: raises GameplayStarted and sets the gold to the start amount.
    virtual void StartGameplay() = 0;
    // Marks a battle active again and prepares the level.
    virtual void RetryGameplay() = 0;
    // Prepares the current level (scene swap or runner path) and resets the gold.
    virtual void NextLevel() = 0;
};

}  // namespace Game
