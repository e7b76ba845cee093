/*
 * Keeps the player's rank and score in the preference store, using the same limits in both
 * directions. Reads pass a default and the limits to StoredValueReader, and writes are clamped, so
 * a value stored here lies within the range the reader is given.
 */
#include "retention/player_rank_store.h"

#include <algorithm>

#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "retention/leaderboard_data.h"

namespace Retention {

int PlayerRankStore::Rank(int startRank) {
    return Game::StoredValueReader::ReadInt(PlayerPrefKeys::PlayerRank, startRank, 1, kMaxRank);
}

int PlayerRankStore::Score() {
    return Game::StoredValueReader::ReadInt(PlayerPrefKeys::PlayerScore, kDefaultScore, 0,
                                            kMaxScore);
}

// Ranks start at 1, so a rank of 0 is stored as 1.
void PlayerRankStore::SetRank(int rank) {
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, std::clamp(rank, 1, kMaxRank));
}

// Unlike a rank, a score may be 0; -5 is stored as 0.
void PlayerRankStore::SetScore(int score) {
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerScore, std::clamp(score, 0, kMaxScore));
}

}  // namespace Retention
