#pragma once
// The timing shot as the designers tune it (assets/mini_game.json): how long after a play it is
// available again, how long the needle waits for a touch before the shot counts as missed, the
// gems each grade pays, and the meter's swing. Checked at start-up.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "core/tuning.h"

namespace Retention {

struct MiniGameData {
    // Real hours from one play to the next.
    float waitHours = 4.0f;
    // Real seconds the needle swings without a touch before the shot is missed.
    float noTouchSeconds = 5.0f;
    // Gems paid for grade 1, 2 and 3.
    std::array<int, 3> gemsByGrade{1, 3, 10};
    // Real seconds of one swing from one end to the other.
    float swingSeconds = 1.0f;
    // x: the angle a swing starts at, y: where it ends, in degrees (0 is straight up).
    glm::vec2 rotationRange{-70.0f, 70.0f};
    // The game's time scale while the needle swings.
    float widgetTimeScale = 0.01f;
};

inline constexpr const char* kMiniGameFile = "mini_game.json";
inline constexpr int kMaxMiniGameGems = 100000;

// The gems a grade pays; nothing for a grade outside 1 to 3 (a missed shot).
int GemsForGrade(const MiniGameData& data, int grade);

Game::TuningResult<MiniGameData> ParseMiniGameData(std::string_view text, const std::string& file);
Game::TuningResult<MiniGameData> LoadMiniGameData(const std::filesystem::path& assetsDirectory);

}  // namespace Retention
