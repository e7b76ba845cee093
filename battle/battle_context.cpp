/*
 * Finds the settings in force, or else one shared set of defaults built on first need.
 */
#include "battle/battle_context.h"

const Game::GameSettings& BattleContext::Settings(const BattleContext* context) {
    if (const Game::GameManager* manager = context ? context->gameManager.Get() : nullptr) {
        return manager->gameSettings();
    }
    static const Game::GameSettings defaults;
    return defaults;
}
