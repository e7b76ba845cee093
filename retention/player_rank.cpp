/*
 * Keeps the player's rank and score in step with the store and decides whether a menu opening owes
 * a climb. Gold events feed ClimbSchedule; a change to Menu reads it and may raise OnClimbDue with
 * a success rate. Climb then does the move itself, and its flag makes the next menu opening skip
 * the schedule. Configure has to precede Awake, because Load falls back on playerStartRank.
 */
#include "retention/player_rank.h"

#include "retention/climb_schedule.h"
#include "retention/player_rank_store.h"

namespace Retention {

void PlayerRank::Configure(const LeaderboardData& data) {
    playerStartRank = data.playerStartRank;
    scoreIncrease = data.scoreIncrease;
    rankIncrease = data.rankIncrease;
    goldPerClimb = data.goldPerClimb;
}

void PlayerRank::Awake() {
    Load();
    Game::EventManager::GameCurrencyEarnedWorld.Subscribe(this, &PlayerRank::OnGoldEarned);
    Game::EventManager::GameStateChanged.Subscribe(this, &PlayerRank::OnGameStateChanged);
    _subscribed = true;
}

void PlayerRank::OnDestroy() {
    // Without a completed Awake, or on a second call, there is nothing to unsubscribe.
    if (!_subscribed) return;
    Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(this, &PlayerRank::OnGoldEarned);
    Game::EventManager::GameStateChanged.Unsubscribe(this, &PlayerRank::OnGameStateChanged);
    _subscribed = false;
}

// Kills and runner coins: the gold a battle credits, as the wallet hears it.
void PlayerRank::OnGoldEarned(Game::CurrencyType type, glm::vec3 /*position*/, int /*count*/,
                              float amount) {
    if (type == Game::CurrencyType::Gold) ClimbSchedule::Add(amount);
}

void PlayerRank::OnGameStateChanged(Game::GameState /*oldState*/, Game::GameState newState) {
    if (newState != Game::GameState::Menu) return;
    if (_climbedSinceMenu) {
        _climbedSinceMenu = false;
        return;
    }
    const float earned = ClimbSchedule::Earned();
    if (!ClimbSchedule::Due(earned, goldPerClimb)) return;
    // The gold was read into `earned` beforehand, so the rate below does not depend on what the
    // reset leaves.
    ClimbSchedule::Reset();
    OnClimbDue.Raise(ClimbSchedule::SuccessRate(earned, goldPerClimb));
    // This opening's climb: the next opening looks at the schedule again.
    _climbedSinceMenu = false;
}

int PlayerRank::storedClimbs() { return ClimbSchedule::Climbs(); }

PlayerRankData PlayerRank::Climb(float successRate, float placesSpread, float pointsSpread) {
    const RankUpdate update = LeaderboardClimb::Update(_currentRank, successRate, rankIncrease,
                                                       scoreIncrease, placesSpread, pointsSpread);
    PlayerRankStore::SetRank(update.endRank);
    PlayerRankStore::SetScore(_playerScore + update.gain);
    // Built before the members move on, so it carries the old rank and score: score 50 with gain
    // 30 stores 80 but returns 50 and 30.
    const PlayerRankData climb{_currentRank, update.endRank, _playerScore, update.gain};
    _lastClimb = climb;
    ++_climbs;
    ClimbSchedule::CountClimb();
    _climbedSinceMenu = true;
    _currentRank = update.endRank;
    _playerScore += update.gain;
    return climb;
}

// Climb never calls this, so the caller must; the score stays as it is.
void PlayerRank::ResetRank() {
    _currentRank = playerStartRank;
    PlayerRankStore::SetRank(playerStartRank);
}

void PlayerRank::Load() {
    _currentRank = PlayerRankStore::Rank(playerStartRank);
    _playerScore = PlayerRankStore::Score();
}

}  // namespace Retention
