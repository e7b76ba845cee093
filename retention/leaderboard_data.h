#pragma once
// The simulated leaderboard as the designers tune it (assets/leaderboard.json): where a new
// player starts, how far and how much one climb moves, the pool of rows and the slot the
// player's row stands on, and the pictures, flags, medals and names the invented rows draw
// from. Pictures are sprite names. Checked at start-up.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/tuning.h"

namespace Retention {

struct LeaderboardData {
    int playerStartRank = 200;
    // Lowest and highest score gain and number of places of one climb.
    glm::ivec2 scoreIncrease{10, 40};
    glm::ivec2 rankIncrease{8, 25};
    // Rows of other players on the board, top to bottom; the player's start score lands on the
    // row under the player when poolSize is 2 × playerIndex + 3.
    int poolSize = 7;
    int playerIndex = 2;
    // Distance between two slots, in reference-canvas units.
    float slotSpacing = 150.0f;
    std::vector<std::string> countryFlags;
    // Drawn for about 3 rows in 11; the other rows (and the player's choices) use the fake ones.
    std::vector<std::string> playerIcons;
    std::vector<std::string> playerFakeIcons;
    // Medal of rank k at index k - 1.
    std::vector<std::string> rankIcons;
    std::vector<std::string> names;
    // Gold credited by battles (kills, runner coins) that earns the next climb at the menu.
    float goldPerClimb = 100000.0f;
};

inline constexpr const char* kLeaderboardFile = "leaderboard.json";
inline constexpr int kMaxRank = 999999;

Game::TuningResult<LeaderboardData> ParseLeaderboardData(std::string_view text,
                                                         const std::string& file);
Game::TuningResult<LeaderboardData> LoadLeaderboardData(
    const std::filesystem::path& assetsDirectory);

}  // namespace Retention
