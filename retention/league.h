#pragma once
// League: the player's tier above the leaderboard ("League", Retention::LeagueProgress) and the
// rule of a promotion: reaching first place moves the player one league up; in the last league
// nothing changes and nothing is stored.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "retention/league_data.h"

namespace Retention {

class League : public engine::Component {
public:
    // The tuning; must outlive the component. Without one there is no league.
    const LeaguesData* leagues = nullptr;

    struct Promotion {
        const LeagueData& from;
        const LeagueData& to;
    };

    void Awake() override;

    // Moves one league up and stores it; none from the last league (or without leagues).
    std::optional<Promotion> Promote();

    int currentLeague() const { return _currentLeague; }
    // The current league's tuning; null without leagues.
    const LeagueData* Current() const;
    // The current league's name in the current language (its own name without a translation);
    // empty without leagues.
    std::string CurrentName() const;

private:
    int Count() const;

    int _currentLeague = 0;
};

}  // namespace Retention
