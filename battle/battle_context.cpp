#include "battle/battle_context.h"

#include "core/game_manager.h"

BattleContext& BattleContext::Current() {
    static BattleContext context;
    return context;
}

const Game::GameSettings& BattleContext::Settings() {
    if (const Game::GameManager* manager = Game::GameManager::Instance()) {
        return manager->gameSettings();
    }
    static const Game::GameSettings defaults;
    return defaults;
}
