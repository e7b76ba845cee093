#pragma once
// GameSettingsHandler: applies the feature switches of one tuning asset once, when it is created:
// it deactivates the objects of every feature switched off, decides the language, silences the
// sound effects when the audio service is off and turns the bottom menu off (leaving the main
// menu shown). It never switches anything back on. The main scene creates it right after the
// state machine, so it acts before the screens wake, and wires the level-1 asset: a later level's
// asset never turns a feature back on. A null reference is a feature the scene does not have.
#include <nlohmann/json.hpp>

#include "core/game_settings.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "services/audio_controller.h"

namespace UI {

class GameSettingsHandler : public engine::Component {
public:
    const Game::GameSettings* gameSettings = nullptr;
    engine::Ref<engine::GameObject> leaderboard;
    engine::Ref<engine::GameObject> leaderboardButton;
    engine::Ref<engine::GameObject> notificationManager;
    engine::Ref<engine::GameObject> wheelOfFortune;
    engine::Ref<engine::GameObject> wheelOfFortuneButton;
    engine::Ref<engine::GameObject> dailyReward;
    engine::Ref<engine::GameObject> dailyRewardButton;
    engine::Ref<engine::GameObject> loginReward;
    engine::Ref<engine::GameObject> loginRewardButton;
    engine::Ref<engine::GameObject> gemPanel;
    engine::Ref<engine::GameObject> rateUsPanel;
    // The localisation service is engine::LocalisationService().
    engine::Ref<AudioController> audioController;
    engine::Ref<engine::GameObject> bottomMenu;

    void Awake() override;

    // On: the language follows the device's culture; off: English. Labels are translated as they
    // are built, so the scene calls this before building any text; Awake applies it again.
    static void ApplyLocalisation(const Game::GameSettings& settings);
};

// Every switched object of the handler by its field name: true or false for active, null where
// the scene has no such object; "audioController" is whether effects may play, and "language"
// the language in force. The state dump's "features".
nlohmann::json FeatureStates(const GameSettingsHandler* handler);

}  // namespace UI
