#pragma once
// RateUsPrompt: when the rating prompt comes, once per installation. A finished level (won or
// lost) arms it when the stored level has reached reviewLevel; the next change from the success
// screen to the menu uses it: "IsReviewChecked" is stored as 1 and the prompt never arms again,
// also after a restart. The rating panel holds one and asks it on the bus's events.
#include "core/event_manager.h"

namespace Retention {

class RateUsPrompt {
public:
    int reviewLevel = 3;

    // Reads whether the prompt was used on this installation.
    void Load();
    // On every finished level, with the stored level (already advanced after a win).
    void OnGameplayFinished(int storedLevel);
    // True when this change shows the prompt now; it is then used and stored as such.
    bool OnGameStateChanged(Game::GameState oldState, Game::GameState newState);

    bool armed() const { return _isReviewStarted; }
    bool checked() const { return _isChecked; }

private:
    bool _isReviewStarted = false;
    bool _isChecked = false;
};

}  // namespace Retention
