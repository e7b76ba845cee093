#pragma once
// The leaderboard's objects in the main scene: its own canvas above the screens (it plays over
// the success screen and opens over the menu), the board with its pool of rows and the player's
// row above them, the league badge and name, the league-up pop-up, the rank and league models
// with their views, and the board's button on the main menu. Names for scripts:
// leaderboardButton, leaderboardContinue, leagueUpContinue, and customizationButton (the board's
// profile button; the scene hands the board the profile pop-up it opens).
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "retention/leaderboard_data.h"
#include "retention/league_data.h"
#include "ui/leaderboard/leaderboard_panel.h"
#include "ui/leaderboard/league_system.h"
#include "ui/leaderboard/league_up_panel.h"
#include "ui/leaderboard/player_rank_system.h"

namespace UI {

struct LeaderboardScreen {
    engine::Ref<LeaderboardPanel> panel;
    engine::Ref<Retention::PlayerRank> rank;
    engine::Ref<PlayerRankSystem> rankSystem;
    engine::Ref<Retention::League> league;
    engine::Ref<LeagueSystem> leagueSystem;
    engine::Ref<LeagueUpPanel> leagueUp;
    engine::Ref<engine::Button> button;
};

// Call inside the main scene's builder, after the screens (the button goes on `mainMenu`).
// Both tunings must outlive the scene.
LeaderboardScreen BuildLeaderboard(engine::Scene& scene, engine::Transform& mainMenu,
                                   const Retention::LeaderboardData& data,
                                   const Retention::LeaguesData& leagues);

}  // namespace UI
