#pragma once
// PanelTransition: one state change that goes through a full-screen fade. The state machine
// keeps the list; the panel manager takes the same list before its first frame.
#include "core/event_manager.h"

namespace Game {

struct PanelTransition {
    GameState oldState = GameState::None;
    GameState newState = GameState::None;
    bool operator==(const PanelTransition&) const = default;
};

}  // namespace Game
