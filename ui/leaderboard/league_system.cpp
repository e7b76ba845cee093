/*
 * Links the board, the league model and the league-up panel through events. First place leads to
 * IncreaseLeague, which asks the model for a promotion and passes the result to the panel; each
 * showing of the board leads to Refresh, which copies the current league into the badge and name.
 */
#include "ui/leaderboard/league_system.h"

#include "engine/ui/localised_text.h"
#include "ui/leaderboard/leaderboard_panel.h"
#include "ui/leaderboard/league_up_panel.h"

namespace UI {

void LeagueSystem::Awake() {
    if (LeaderboardPanel* board = leaderboard.Get()) {
        board->OnReachFirstPlace.Subscribe(this, &LeagueSystem::IncreaseLeague);
        board->OnPanelShown.Subscribe(this, &LeagueSystem::Refresh);
    }
    // Fills the badge and name once now, without waiting for the first show.
    Refresh();
}

void LeagueSystem::OnDestroy() {
    if (LeaderboardPanel* board = leaderboard.Get()) {
        board->OnReachFirstPlace.Unsubscribe(this, &LeagueSystem::IncreaseLeague);
        board->OnPanelShown.Unsubscribe(this, &LeagueSystem::Refresh);
    }
}

// Null without a league model; SetIcon and SetName then leave their widgets as they are.
const Retention::LeagueData* LeagueSystem::Current() const {
    const Retention::League* model = league.Get();
    return model ? model->Current() : nullptr;
}

void LeagueSystem::IncreaseLeague() {
    Retention::League* model = league.Get();
    // A missing model counts as no promotion, so the board still gets its closing signal from the
    // panel.
    const auto promotion = model ? model->Promote() : std::nullopt;
    LeagueUpPanel* panel = leagueUpPanel.Get();
    if (!panel) return;
    // The last league: nothing changes; hiding the panel closes the board.
    if (!promotion)
        panel->HidePanel(true);
    else
        panel->UpgradeLeague(promotion->from, promotion->to);
}

void LeagueSystem::SetIcon() const {
    const Retention::LeagueData* current = Current();
    if (engine::Image* icon = leagueIcon.Get(); icon && current)
        icon->spriteName = current->leagueIcon;
}

void LeagueSystem::SetName() const {
    const Retention::LeagueData* current = Current();
    if (engine::Text* text = leagueNameText.Get(); text && current)
        engine::Localise(*text, current->leagueName, current->leagueName);
}

void LeagueSystem::Refresh() {
    SetIcon();
    SetName();
}

}  // namespace UI
