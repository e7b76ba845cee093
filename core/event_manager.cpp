/*
 * Maps each game state to a string literal spelled like its enumerator, so the returned pointer
 * stays valid for the whole run and nobody frees it.
 */
#include "core/event_manager.h"

namespace Game {

const char* ToString(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Loading:
            return "Loading";
        case GameState::Menu:
            return "Menu";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::FinishSuccess:
            return "FinishSuccess";
        case GameState::FinishFail:
            return "FinishFail";
        case GameState::NoConnection:
            return "NoConnection";
        case GameState::Intro:
            return "Intro";
    }
    // Reached only by a value outside the enumeration, such as a cast 8.
    return "Unknown";
}

}  // namespace Game
