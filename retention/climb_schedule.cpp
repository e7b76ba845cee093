/*
 * Keeps the gold gathered since the last climb and the count of climbs in the preference store,
 * with no copy in memory; whether a climb is due and its success rate are computed purely from the
 * arguments.
 */
#include "retention/climb_schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"

namespace Retention {

using Game::StoredValueReader;

float ClimbSchedule::Earned() {
    return StoredValueReader::ReadFloat(PlayerPrefKeys::GoldSinceLastClimb, 0.0f, 0.0f, kMaxGold);
}

void ClimbSchedule::Add(float amount) {
    if (!std::isfinite(amount) || amount <= 0.0f) return;
    // Capped at the same kMaxGold that Earned() accepts, so the sum written stays readable.
    engine::Prefs().SetFloat(PlayerPrefKeys::GoldSinceLastClimb,
                             std::min(Earned() + amount, kMaxGold));
}

void ClimbSchedule::Reset() { engine::Prefs().SetFloat(PlayerPrefKeys::GoldSinceLastClimb, 0.0f); }

bool ClimbSchedule::Due(float earned, float goldPerClimb) {
    // Without the first test, a price of 0 would make even 0 gold due.
    return goldPerClimb > 0.0f && earned >= goldPerClimb;
}

float ClimbSchedule::SuccessRate(float earned, float goldPerClimb) {
    // The negated comparison also catches a NaN price, which `<= 0` would let through to the
    // division.
    if (!(goldPerClimb > 0.0f) || !std::isfinite(earned)) return kMinRate;
    return std::clamp(earned / (kRateSpan * goldPerClimb), kMinRate, kMaxRate);
}

int ClimbSchedule::Climbs() {
    return StoredValueReader::ReadInt(PlayerPrefKeys::LeaderboardClimbs, 0, 0,
                                      std::numeric_limits<int>::max());
}

void ClimbSchedule::CountClimb() {
    engine::Prefs().SetInt(PlayerPrefKeys::LeaderboardClimbs,
                           StoredValueReader::SaturatingIncrement(Climbs()));
}

}  // namespace Retention
