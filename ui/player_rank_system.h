#pragma once
// PlayerRankSystem: the player's rank and score on the device, and the start of a climb. A climb
// lowers the rank by a random number of places and raises the score by a random gain, both scaled
// by a success rate, stores both, and hands the board the climb to play. Reaching first place
// puts the rank back to the start rank.
#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "battle_flow/leaderboard_host.h"
#include "engine/core/object.h"
#include "retention/leaderboard_climb.h"
#include "retention/leaderboard_data.h"

namespace UI {

class LeaderboardPanel;
class LeagueSystem;

class PlayerRankSystem : public LeaderboardHost {
public:
    engine::Ref<LeaderboardPanel> leaderboardPanel;
    int playerStartRank = 200;
    glm::ivec2 scoreIncrease{10, 40};
    glm::ivec2 rankIncrease{8, 25};

    // Takes the start rank and the ranges from the tuning.
    void Configure(const Retention::LeaderboardData& data);

    void Awake() override;
    void OnDestroy() override;

    // A climb with a random success rate in [0.2, 1]; the battle controller's entry point.
    void StartLeaderboard(std::function<void()> onFinishCallback) override;
    void UpdateLeaderboard(float successRate, std::function<void()> onFinishCallback);
    void ResetRank();
    void Init();
    void SetRank(int rank) const;

    int currentRank() const { return _currentRank; }
    int playerScore() const { return _playerScore; }
    int climbs() const { return _climbs; }
    const std::optional<Retention::PlayerRankData>& lastClimb() const { return _lastClimb; }

private:
    int _currentRank = 200;
    int _playerScore = 50;
    int _climbs = 0;
    std::optional<Retention::PlayerRankData> _lastClimb;
};

// The state dump's "leaderboard": stored rank and score, the league's index and name, the
// climbs of this run and the last one, and whether the board is shown and climbing.
nlohmann::json LeaderboardState(const PlayerRankSystem* ranks, const LeaderboardPanel* panel,
                                const LeagueSystem* leagues);

}  // namespace UI
