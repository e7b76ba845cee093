#pragma once
// PlayerRankSystem: the player's rank and score on the device, and the start of a climb. A climb
// lowers the rank by a random number of places and raises the score by a random gain, both scaled
// by a success rate, stores both, and hands the board the climb to play. Reaching first place
// puts the rank back to the start rank.
//
// Besides the climb after a won level, it plays one when the menu opens (at launch, after a
// success screen) once the battles have credited goldPerClimb since the last climb: its success
// rate grows with the gold (Retention::ClimbSchedule). At most one climb per menu opening: a
// won level's climb is that opening's. It hears the menu opening before the rating prompt does
// (it subscribes when created), so the board is up first and the prompt waits for it.
#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "battle_flow/leaderboard_host.h"
#include "core/event_manager.h"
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
    float goldPerClimb = 100000.0f;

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
    // Climbs of this run, and of every run (as the save counts them).
    int climbs() const { return _climbs; }
    static int storedClimbs();
    const std::optional<Retention::PlayerRankData>& lastClimb() const { return _lastClimb; }

private:
    int _currentRank = 200;
    int _playerScore = 50;
    void OnGoldEarned(Game::CurrencyType type, glm::vec3 position, int count, float amount);
    void OnGameStateChanged(Game::GameState oldState, Game::GameState newState);

    int _climbs = 0;
    std::optional<Retention::PlayerRankData> _lastClimb;
    // A climb played since the menu last opened (the won level's, over the success screen).
    bool _climbedSinceMenu = false;
    bool _subscribed = false;
};

// The state dump's "leaderboard": stored rank and score, the league's index and name, the climbs
// of every run and of this one, the last climb, the gold towards the next one, and whether the
// board is shown and climbing.
nlohmann::json LeaderboardState(const PlayerRankSystem* ranks, const LeaderboardPanel* panel,
                                const LeagueSystem* leagues);

}  // namespace UI
