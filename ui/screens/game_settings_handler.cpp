/*
 * Turns scene objects off according to the switches of a settings asset, and reports the outcome
 * as JSON. Awake goes through the switches in turn, hands the objects of a switched-off feature to
 * Deactivate, and treats localisation, audio and the bottom menu by calls of their own.
 * FeatureStates reads the same references back later, so it tells the state at the time of the
 * call, not what the switches say.
 */
#include "ui/screens/game_settings_handler.h"

#include <initializer_list>
#include <utility>

#include "engine/platform/localisation.h"
#include "ui/menu/bottom_menu_controller.h"

namespace UI {

namespace {

// Takes the addresses of the handler's own references, so the braced lists in Awake copy no Ref. A
// reference that yields null is passed over, so a button may be present without its panel.
void Deactivate(std::initializer_list<const engine::Ref<engine::GameObject>*> objects) {
    for (const auto* ref : objects) {
        if (engine::GameObject* object = ref->Get()) object->SetActive(false);
    }
}

}  // namespace

void GameSettingsHandler::ApplyLocalisation(const Game::GameSettings& settings) {
    engine::LocalisationService().SetLocalisationActive(settings.isLocalizationActive);
}

void GameSettingsHandler::Awake() {
    // Without an asset the scene stays as it was built, and the language is left alone too.
    if (!gameSettings) return;
    const Game::GameSettings& s = *gameSettings;
    if (!s.isLeaderboardActive) Deactivate({&leaderboard, &leaderboardButton});
    if (!s.isNotificationActive) Deactivate({&notificationManager});
    if (!s.isWheelOfFortuneActive) Deactivate({&wheelOfFortuneButton, &wheelOfFortune});
    if (!s.isDailyRewardActive) Deactivate({&dailyReward, &dailyRewardButton});
    if (!s.isLoginRewardActive) Deactivate({&loginReward, &loginRewardButton});
    if (!s.isGemActive) Deactivate({&gemPanel});
    if (!s.isRatingActive) Deactivate({&rateUsPanel});
    ApplyLocalisation(s);
    if (!s.isAudioServiceActive) {
        if (AudioController* audio = audioController.Get()) audio->Disable();
    }
    if (!s.isBottomMenuActive) {
        if (engine::GameObject* menu = bottomMenu.Get()) {
            menu->SetActive(false);
            // The menu object is already inactive here, so the controller has to be found in an
            // inactive hierarchy.
            if (auto* controller = menu->GetComponentInChildren<BottomMenuController>(true))
                controller->DisablePanel();
        }
    }
}

nlohmann::json FeatureStates(const GameSettingsHandler* handler) {
    nlohmann::json out = nlohmann::json::object();
    if (!handler) return out;
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> objects[] = {
        {"leaderboard", &handler->leaderboard},
        {"leaderboardButton", &handler->leaderboardButton},
        {"notificationManager", &handler->notificationManager},
        {"wheelOfFortune", &handler->wheelOfFortune},
        {"wheelOfFortuneButton", &handler->wheelOfFortuneButton},
        {"dailyReward", &handler->dailyReward},
        {"dailyRewardButton", &handler->dailyRewardButton},
        {"loginReward", &handler->loginReward},
        {"loginRewardButton", &handler->loginRewardButton},
        {"gemPanel", &handler->gemPanel},
        {"rateUsPanel", &handler->rateUsPanel},
        {"bottomMenu", &handler->bottomMenu},
    };
    for (const auto& [name, ref] : objects) {
        const engine::GameObject* object = ref->Get();
        // Null keeps an absent object apart from one that is present but switched off, which gives
        // false.
        out[name] = object ? nlohmann::json(object->activeSelf()) : nlohmann::json(nullptr);
    }
    const AudioController* audio = handler->audioController.Get();
    out["audioController"] = audio ? nlohmann::json(audio->CanPlay()) : nlohmann::json(nullptr);
    out["language"] = engine::LocalisationService().CurrentLanguage();
    return out;
}

}  // namespace UI
