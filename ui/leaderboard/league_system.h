#pragma once
// LeagueSystem: the tiers above the leaderboard. Reaching first place promotes the player to the
// next league and shows the league-up panel, whose hiding closes the board; in the last league
// nothing is stored and the board closes at once. The board shows the current league's badge
// and name, refreshed each time it is shown, so a promotion shows there the next time.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "retention/league_data.h"

namespace UI {

class LeaderboardPanel;
class LeagueUpPanel;

class LeagueSystem : public engine::Component {
public:
    engine::Ref<LeaderboardPanel> leaderboard;
    const Retention::LeaguesData* leagues = nullptr;
    engine::Ref<LeagueUpPanel> leagueUpPanel;
    engine::Ref<engine::Text> leagueNameText;
    engine::Ref<engine::Image> leagueIcon;

    void Awake() override;
    void OnDestroy() override;

    const Retention::LeagueData* GetCurrentLeagueData() const;
    void IncreaseLeague();
    void SetIcon() const;
    void SetName() const;

    int currentLeague() const { return _currentLeague; }
    // The current league's name in the current language (its own name without a translation).
    std::string CurrentLeagueName() const;

private:
    void Refresh();
    int Count() const;

    int _currentLeague = 0;
};

}  // namespace UI
