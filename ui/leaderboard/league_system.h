#pragma once
// LeagueSystem: the leaderboard's view of the player's league (Retention::League). Reaching first
// place asks the model for a promotion and shows the league-up panel, whose hiding closes the
// board; in the last league the board closes at once. The board shows the current league's badge
// and name, refreshed each time it is shown, so a promotion shows there the next time.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "retention/league.h"

namespace UI {

class LeaderboardPanel;
class LeagueUpPanel;

class LeagueSystem : public engine::Component {
public:
    engine::Ref<LeaderboardPanel> leaderboard;
    engine::Ref<Retention::League> league;
    engine::Ref<LeagueUpPanel> leagueUpPanel;
    engine::Ref<engine::Text> leagueNameText;
    engine::Ref<engine::Image> leagueIcon;

    void Awake() override;
    void OnDestroy() override;

    void IncreaseLeague();
    void SetIcon() const;
    void SetName() const;

private:
    void Refresh();
    const Retention::LeagueData* Current() const;
};

}  // namespace UI
