#pragma once
// The designers' data behind the screens, loaded and checked at start-up: the loading tips
// (assets/tips.json: each a phrase of the localisation tables and its English text), the screens'
// settings (assets/ui.json: the privacy-policy and store-page addresses, the length of each loading
// half, the full-screen transition), the reward multiplier (assets/multipliers.json) and the sound
// table (assets/sounds.json). A bad file comes back as one error naming the file, the JSON path and
// what was expected.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"
#include "retention/reward_multiplier.h"
#include "services/audio_controller.h"
#include "ui/animation/sprite_animation_set.h"
#include "ui/screens/fade_panel.h"
#include "ui/screens/loading_panel.h"

namespace UI {

struct ScreensSettings {
    std::string privacyPolicyUrl = "https://www.example.com/merge-defence/privacy";
    // The game's page in the store, opened by the rating prompt's review.
    std::string storeUrl = "https://www.example.com/merge-defence/store";
    // The lowest stored level at which a finished level arms the rating prompt.
    int reviewLevel = 3;
    float loadingHalfSeconds = 1.5f;
    Panels::FadePanel::FadeType fadeType = Panels::FadePanel::FadeType::HorizontalFade;
    float fadeDuration = 0.5f;
};

struct ScreensAssets {
    std::vector<Panels::LoadingTip> tips;
    ScreensSettings settings;
    RewardMultiplierTuning multipliers;
    SoundsAsset sounds;
    SpriteAnimationSet spriteAnimations;
};

Game::TuningResult<std::vector<Panels::LoadingTip>> ParseTips(std::string_view json,
                                                              const std::string& file);
Game::TuningResult<ScreensSettings> ParseScreensSettings(std::string_view json,
                                                         const std::string& file);

// tips.json, ui.json, multipliers.json, sounds.json and sprite_animations.json from one folder.
Game::TuningResult<ScreensAssets> LoadScreensAssets(const std::filesystem::path& assetsDirectory);

}  // namespace UI
