#pragma once
// The leaderboard's pictures, drawn by our painters: medals for the first three ranks
// ("medal_1".."medal_3") and a badge for each shipped league ("league_bronze" ...).
namespace UI {

void RegisterLeaderboardSprites();

}  // namespace UI
