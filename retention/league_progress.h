#pragma once
// The player's league as the save keeps it ("League", the index into the league list, 0 when
// missing). A stored index outside the list reads as the first league, with a warning.
#include <optional>

namespace Retention {

class LeagueProgress {
public:
    static int Current(int leagueCount);
    // The next league, stored; none (and nothing stored) from the last league.
    static std::optional<int> Promote(int current, int leagueCount);
};

}  // namespace Retention
