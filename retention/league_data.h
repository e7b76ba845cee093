#pragma once
// The leagues above the leaderboard, lowest first (assets/leagues.json): each has a name, which
// is also its phrase in the localisation tables, and a badge (a sprite name). Checked at
// start-up.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"

namespace Retention {

struct LeagueData {
    std::string leagueIcon;
    std::string leagueName;
};

struct LeaguesData {
    std::vector<LeagueData> leagueData;
};

inline constexpr const char* kLeaguesFile = "leagues.json";

Game::TuningResult<LeaguesData> ParseLeaguesData(std::string_view text, const std::string& file);
Game::TuningResult<LeaguesData> LoadLeaguesData(const std::filesystem::path& assetsDirectory);

}  // namespace Retention
