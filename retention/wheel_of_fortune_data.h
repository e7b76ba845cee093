#pragma once
// The wheel's face and timing as the designers tune them (assets/wheel_of_fortune.json): the
// sectors' start angles and gifts, the wait between free spins, how long and how far a spin
// turns, and the gem price of a spin taken while the free one is not ready. Checked at start-up.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/tuning.h"

namespace Retention {

// The numbers are the currency store's: Gold 0, Gem 1.
enum class GiftType { Gold = 0, Gem = 1 };

struct GiftData {
    GiftType giftType = GiftType::Gold;
    int amount = 0;
};

struct WheelOfFortuneData {
    // x hours, y minutes, z seconds.
    glm::vec3 freeSpinTime{0.0f};
    // Start angle of each sector in degrees, ascending, one per gift.
    std::vector<int> angles;
    float rotateDuration = 4.0f;
    // Degrees one spin turns, both ends included.
    glm::vec2 rotateRange{1080.0f, 2160.0f};
    std::vector<GiftData> giftData;
    // Gems a spin costs while the free one is not ready.
    int spinPrice = 0;
};

inline constexpr const char* kWheelOfFortuneFile = "wheel_of_fortune.json";
inline constexpr int kMaxGiftAmount = 1000000;

Game::TuningResult<WheelOfFortuneData> ParseWheelOfFortuneData(std::string_view text,
                                                               const std::string& file);
Game::TuningResult<WheelOfFortuneData> LoadWheelOfFortuneData(
    const std::filesystem::path& assetsDirectory);

}  // namespace Retention
