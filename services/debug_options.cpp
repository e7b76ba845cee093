/*
 * The battle entries share one lookup, which logs a warning and yields null when the scene has no
 * battle controller, so the entry then ends without acting. Reading the level and wiping the
 * preferences are static and need no controller.
 */
#include "services/debug_options.h"

#include "battle_flow/gameplay_controller.h"
#include "core/level_save_data.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

GameplayController* DebugOptions::Battle() const {
    GameplayController* controller = battle.Get();
    if (!controller) engine::Log::Warning("debug options: no battle controller in the scene");
    return controller;
}

void DebugOptions::NextLevel() const {
    if (GameplayController* controller = Battle()) controller->FinishGameplay(true, 0.0f);
}

void DebugOptions::RestartLevel() const {
    if (GameplayController* controller = Battle()) controller->FinishGameplay(false, 0.0f);
}

void DebugOptions::PrevLevel() const {
    if (GameplayController* controller = Battle()) controller->PrevLevel();
}

int DebugOptions::GoToLevel() { return Save::LevelSaveData::GetLevel(); }

void DebugOptions::SetGoToLevel(int value) const {
    // Levels count from 1; anything lower would store a level the game never has.
    if (value < 1) value = 1;
    // For a value of 5 the controller is handed 4; a value of −3 has been raised to 1 above and is
    // handed on as 0.
    if (GameplayController* controller = Battle()) controller->GotoLevel(value - 1);
}

void DebugOptions::ClearPreferences() { engine::Prefs().DeleteAll(); }
