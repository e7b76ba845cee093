#include "services/debug_options.h"

#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "battle_flow/gameplay_controller.h"

namespace {

GameplayController* Battle() {
    Game::GameManager* gm = Game::GameManager::Instance();
    auto* battle = gm ? dynamic_cast<GameplayController*>(gm->gameplayController.Get()) : nullptr;
    if (!battle) engine::Log::Warning("debug options: no battle controller in the scene");
    return battle;
}

}  // namespace

void DebugOptions::NextLevel() {
    if (GameplayController* battle = Battle()) battle->FinishGameplay(true, 0.0f);
}

void DebugOptions::RestartLevel() {
    if (GameplayController* battle = Battle()) battle->FinishGameplay(false, 0.0f);
}

void DebugOptions::PrevLevel() {
    if (GameplayController* battle = Battle()) battle->PrevLevel();
}

int DebugOptions::GoToLevel() { return Save::LevelSaveData::GetLevel(); }

void DebugOptions::SetGoToLevel(int value) {
    // Levels count from 1; anything lower would store a level the game never has.
    if (value < 1) value = 1;
    if (GameplayController* battle = Battle()) battle->GotoLevel(value - 1);
}

void DebugOptions::ClearPreferences() { engine::Prefs().DeleteAll(); }
