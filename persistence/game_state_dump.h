#pragma once
// The game part of the headless state dump: game state, saved level, gold, the four purchase
// counters and the six economy values.
#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "persistence/game_economy_manager.h"

// Without a manager the state reads "None"; without an economy the counters read 0 and the
// economy values are left out.
nlohmann::json DumpGameState(const Game::GameManager* manager, const GameEconomyManager* economy);
