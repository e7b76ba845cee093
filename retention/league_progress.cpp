/*
 * Reads and advances the stored league index, with the list's length as the limit for both.
 */
#include "retention/league_progress.h"

#include <algorithm>

#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"

namespace Retention {

int LeagueProgress::Current(int leagueCount) {
    // Without leagues the upper bound below would be -1.
    if (leagueCount <= 0) return 0;
    return Game::StoredValueReader::ReadInt(PlayerPrefKeys::League, 0, 0, leagueCount - 1);
}

std::optional<int> LeagueProgress::Promote(int current, int leagueCount) {
    const int next = current + 1;
    // With three leagues, index 2 has no next one.
    if (next >= leagueCount) return std::nullopt;
    engine::Prefs().SetInt(PlayerPrefKeys::League, next);
    return next;
}

}  // namespace Retention
