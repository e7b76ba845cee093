/*
 * Tracks which league the player is in, with LeagueProgress supplying the index at the start and
 * on each promotion.
 */
#include "retention/league.h"

#include "engine/platform/localisation.h"
#include "retention/league_progress.h"

namespace Retention {

// The league list must be set before this runs, as Count() is 0 without it.
void League::Awake() { _currentLeague = LeagueProgress::Current(Count()); }

int League::Count() const { return leagues ? static_cast<int>(leagues->leagueData.size()) : 0; }

const LeagueData* League::Current() const {
    // With no leagues Count() is 0, so this also guards the pointer below.
    if (_currentLeague < 0 || _currentLeague >= Count()) return nullptr;
    return &leagues->leagueData[static_cast<size_t>(_currentLeague)];
}

std::optional<League::Promotion> League::Promote() {
    const std::optional<int> next = LeagueProgress::Promote(_currentLeague, Count());
    if (!next) return std::nullopt;
    const int from = _currentLeague;
    _currentLeague = *next;
    return Promotion{leagues->leagueData[static_cast<size_t>(from)],
                     leagues->leagueData[static_cast<size_t>(*next)]};
}

std::string League::CurrentName() const {
    const LeagueData* league = Current();
    if (!league) return {};
    return engine::LocalisationService().Translate(league->leagueName, league->leagueName);
}

}  // namespace Retention
