#pragma once
// The game part of the headless state dump: game state, saved level, gold, the four purchase
// counters and the six economy values.
#include <nlohmann/json.hpp>

// Needs a GameManager (for the state and the settings in force).
nlohmann::json DumpGameState();
