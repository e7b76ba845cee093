/*
 * Decides when to ask for a rating, using an armed flag and a used flag. Load must run first, or a
 * prompt used in an earlier run could come again.
 */
#include "retention/rate_us_prompt.h"

#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"

namespace Retention {

void RateUsPrompt::Load() {
    _isChecked = Game::StoredValueReader::ReadInt(PlayerPrefKeys::IsReviewChecked, 0) == 1;
}

void RateUsPrompt::OnGameplayFinished(int storedLevel) {
    if (_isChecked) return;
    if (storedLevel >= reviewLevel) _isReviewStarted = true;
}

bool RateUsPrompt::OnGameStateChanged(Game::GameState oldState, Game::GameState newState) {
    // Other changes leave the prompt armed, so one armed by a lost level waits for a later
    // success.
    if (oldState != Game::GameState::FinishSuccess || newState != Game::GameState::Menu)
        return false;
    if (_isChecked || !_isReviewStarted) return false;
    _isReviewStarted = false;
    _isChecked = true;
    engine::Prefs().SetInt(PlayerPrefKeys::IsReviewChecked, 1);
    return true;
}

}  // namespace Retention
