#pragma once
// PlayerRank: the player's rank and score on the device and the rules of a climb. A climb lowers
// the rank by a random number of places and raises the score by a random gain, both scaled by a
// success rate, and stores both ("PlayerRank", "PlayerScore"); reaching first place puts the rank
// back to the start rank.
//
// Besides the climb after a won level, one is due when the menu opens (at launch, after a success
// screen) once the battles have credited goldPerClimb since the last climb: its success rate
// grows with the gold (Retention::ClimbSchedule), and OnClimbDue hands it to whoever plays the
// board. At most one climb per menu opening: a won level's climb is that opening's. It hears the
// menu opening before the rating prompt does (it subscribes when it wakes, and it is made before
// the prompt), so the board is up first and the prompt waits for it.
#include <optional>

#include <glm/glm.hpp>

#include "core/event_manager.h"
#include "engine/core/component.h"
#include "engine/events/event.h"
#include "retention/leaderboard_climb.h"
#include "retention/leaderboard_data.h"

namespace Retention {

class PlayerRank : public engine::Component {
public:
    int playerStartRank = 200;
    glm::ivec2 scoreIncrease{10, 40};
    glm::ivec2 rankIncrease{8, 25};
    float goldPerClimb = 100000.0f;

    // A menu opening found a climb due, at this success rate.
    engine::Event<float> OnClimbDue;

    // Takes the start rank and the ranges from the tuning.
    void Configure(const LeaderboardData& data);

    void Awake() override;
    void OnDestroy() override;

    // Reads rank and score back from the store.
    void Load();
    // One climb at a success rate, with the two spreads of its places and points: stores the new
    // rank and score, counts the climb and returns what the board plays.
    PlayerRankData Climb(float successRate, float placesSpread, float pointsSpread);
    // First place reached: back to the start rank.
    void ResetRank();

    int currentRank() const { return _currentRank; }
    int playerScore() const { return _playerScore; }
    // Climbs of this run, and of every run (as the save counts them).
    int climbs() const { return _climbs; }
    static int storedClimbs();
    const std::optional<PlayerRankData>& lastClimb() const { return _lastClimb; }

private:
    void OnGoldEarned(Game::CurrencyType type, glm::vec3 position, int count, float amount);
    void OnGameStateChanged(Game::GameState oldState, Game::GameState newState);

    int _currentRank = 200;
    int _playerScore = 50;
    int _climbs = 0;
    std::optional<PlayerRankData> _lastClimb;
    // A climb played since the menu last opened (the won level's, over the success screen).
    bool _climbedSinceMenu = false;
    bool _subscribed = false;
};

}  // namespace Retention
