#include "ui/leaderboard/league_system.h"

#include "engine/platform/localisation.h"
#include "engine/ui/localised_text.h"
#include "retention/league_progress.h"
#include "ui/leaderboard/leaderboard_panel.h"
#include "ui/leaderboard/league_up_panel.h"

namespace UI {

void LeagueSystem::Awake() {
    if (LeaderboardPanel* board = leaderboard.Get()) {
        board->OnReachFirstPlace.Subscribe(this, &LeagueSystem::IncreaseLeague);
        board->OnPanelShown.Subscribe(this, &LeagueSystem::Refresh);
    }
    _currentLeague = Retention::LeagueProgress::Current(Count());
    Refresh();
}

void LeagueSystem::OnDestroy() {
    if (LeaderboardPanel* board = leaderboard.Get()) {
        board->OnReachFirstPlace.Unsubscribe(this, &LeagueSystem::IncreaseLeague);
        board->OnPanelShown.Unsubscribe(this, &LeagueSystem::Refresh);
    }
}

int LeagueSystem::Count() const {
    return leagues ? static_cast<int>(leagues->leagueData.size()) : 0;
}

const Retention::LeagueData* LeagueSystem::GetCurrentLeagueData() const {
    if (_currentLeague < 0 || _currentLeague >= Count()) return nullptr;
    return &leagues->leagueData[static_cast<size_t>(_currentLeague)];
}

void LeagueSystem::IncreaseLeague() {
    const std::optional<int> next = Retention::LeagueProgress::Promote(_currentLeague, Count());
    LeagueUpPanel* panel = leagueUpPanel.Get();
    if (!next) {
        // The last league: nothing changes; hiding the panel closes the board.
        if (panel) panel->HidePanel(true);
        return;
    }
    _currentLeague = *next;
    if (panel) {
        panel->UpgradeLeague(leagues->leagueData[static_cast<size_t>(*next - 1)],
                             leagues->leagueData[static_cast<size_t>(*next)]);
    }
}

void LeagueSystem::SetIcon() const {
    const Retention::LeagueData* league = GetCurrentLeagueData();
    if (engine::Image* icon = leagueIcon.Get(); icon && league)
        icon->spriteName = league->leagueIcon;
}

void LeagueSystem::SetName() const {
    const Retention::LeagueData* league = GetCurrentLeagueData();
    if (engine::Text* text = leagueNameText.Get(); text && league)
        engine::Localise(*text, league->leagueName, league->leagueName);
}

std::string LeagueSystem::CurrentLeagueName() const {
    const Retention::LeagueData* league = GetCurrentLeagueData();
    if (!league) return {};
    return engine::LocalisationService().Translate(league->leagueName, league->leagueName);
}

void LeagueSystem::Refresh() {
    SetIcon();
    SetName();
}

}  // namespace UI
