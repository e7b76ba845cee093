#pragma once
// PlayerRankSystem: plays the player's climbs on the leaderboard. The rank, the score and the
// rules of a climb are the model's (Retention::PlayerRank); this is the battle controller's way
// to the board (after a won level) and the board's way to the model: it shows the board, draws
// the climb's spreads, has the model climb and hands the board the climb to play. A climb the
// model finds due at a menu opening plays the same way; reaching first place resets the rank.
// Without a board no climb is played and the end action runs at once.
#include <functional>

#include <nlohmann/json.hpp>

#include "battle_flow/leaderboard_host.h"
#include "engine/core/object.h"
#include "retention/league.h"
#include "retention/player_rank.h"

namespace UI {

class LeaderboardPanel;

class PlayerRankSystem : public LeaderboardHost {
public:
    engine::Ref<LeaderboardPanel> leaderboardPanel;
    engine::Ref<Retention::PlayerRank> playerRank;

    void Awake() override;
    void OnDestroy() override;

    // A climb with a random success rate in [0.2, 1]; the battle controller's entry point.
    void StartLeaderboard(std::function<void()> onFinishCallback) override;
    void UpdateLeaderboard(float successRate, std::function<void()> onFinishCallback);

private:
    void OnReachFirstPlace();
    void OnClimbDue(float successRate);
};

// The state dump's "leaderboard": stored rank and score, the league's index and name, the climbs
// of every run and of this one, the last climb, the gold towards the next one, and whether the
// board is shown and climbing.
nlohmann::json LeaderboardState(const Retention::PlayerRank* ranks, const LeaderboardPanel* panel,
                                const Retention::League* league);

}  // namespace UI
