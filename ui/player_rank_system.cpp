/*
 * Keeps the player's rank and score in memory beside the stored copy, and turns a success rate
 * into one climb. StartLeaderboard draws the rate and passes it to UpdateLeaderboard, which
 * computes the result, stores it and then lets the board play it. When the board reports first
 * place, the rank returns to the start rank. LeaderboardState reports all this as JSON.
 */
#include "ui/player_rank_system.h"

#include "engine/core/random.h"
#include "retention/player_rank_store.h"
#include "ui/leaderboard_panel.h"
#include "ui/league_system.h"

namespace UI {

using Retention::LeaderboardClimb;
using Retention::PlayerRankStore;

void PlayerRankSystem::Configure(const Retention::LeaderboardData& data) {
    playerStartRank = data.playerStartRank;
    scoreIncrease = data.scoreIncrease;
    rankIncrease = data.rankIncrease;
}

void PlayerRankSystem::Awake() {
    // Init falls back on playerStartRank when it reads the stored rank, so Configure has to come
    // earlier for the tuned value to count here.
    Init();
    if (LeaderboardPanel* panel = leaderboardPanel.Get())
        panel->OnReachFirstPlace.Subscribe(this, &PlayerRankSystem::ResetRank);
}

void PlayerRankSystem::OnDestroy() {
    if (LeaderboardPanel* panel = leaderboardPanel.Get())
        panel->OnReachFirstPlace.Unsubscribe(this, &PlayerRankSystem::ResetRank);
}

void PlayerRankSystem::StartLeaderboard(std::function<void()> onFinishCallback) {
    UpdateLeaderboard(
        engine::Random::Range(LeaderboardClimb::kMinSuccessRate, LeaderboardClimb::kMaxSuccessRate),
        std::move(onFinishCallback));
}

void PlayerRankSystem::UpdateLeaderboard(float successRate,
                                         std::function<void()> onFinishCallback) {
    LeaderboardPanel* panel = leaderboardPanel.Get();
    // Without a board the climb is skipped and nothing is stored, but the callback still runs so
    // that the caller can go on.
    if (!panel) {
        if (onFinishCallback) onFinishCallback();
        return;
    }
    panel->ShowPanel();
    const float f1 =
        engine::Random::Range(LeaderboardClimb::kMinSpread, LeaderboardClimb::kMaxSpread);
    const float f2 =
        engine::Random::Range(LeaderboardClimb::kMinSpread, LeaderboardClimb::kMaxSpread);
    const Retention::RankUpdate update =
        LeaderboardClimb::Update(_currentRank, successRate, rankIncrease, scoreIncrease, f1, f2);
    // The result is stored before the board starts to play it, so it does not depend on the
    // animation finishing.
    PlayerRankStore::SetRank(update.endRank);
    PlayerRankStore::SetScore(_playerScore + update.gain);
    // Built before the members change, since the board needs the starting values. From a score of
    // 50 with a gain of 30, the store holds 80 while the climb carries 50 and 30.
    const Retention::PlayerRankData climb{_currentRank, update.endRank, _playerScore, update.gain};
    _lastClimb = climb;
    ++_climbs;
    _currentRank = update.endRank;
    _playerScore += update.gain;
    panel->StartLeaderboard(climb, std::move(onFinishCallback));
}

// Only the rank goes back; the score is kept.
void PlayerRankSystem::ResetRank() {
    _currentRank = playerStartRank;
    PlayerRankStore::SetRank(playerStartRank);
}

void PlayerRankSystem::Init() {
    _currentRank = PlayerRankStore::Rank(playerStartRank);
    _playerScore = PlayerRankStore::Score();
}

void PlayerRankSystem::SetRank(int rank) const { PlayerRankStore::SetRank(rank); }

// Each pointer may be null. Rank and score come from the store, so they are reported even without
// the component, with 1 as the start rank.
nlohmann::json LeaderboardState(const PlayerRankSystem* ranks, const LeaderboardPanel* panel,
                                const LeagueSystem* leagues) {
    nlohmann::json out;
    const int startRank = ranks ? ranks->playerStartRank : 1;
    out["rank"] = PlayerRankStore::Rank(startRank);
    out["score"] = PlayerRankStore::Score();
    out["startRank"] = startRank;
    if (leagues) {
        out["league"] = leagues->currentLeague();
        out["leagueName"] = leagues->CurrentLeagueName();
    } else {
        out["league"] = nullptr;
        out["leagueName"] = nullptr;
    }
    out["climbs"] = ranks ? ranks->climbs() : 0;
    if (ranks && ranks->lastClimb()) {
        const Retention::PlayerRankData& climb = *ranks->lastClimb();
        out["lastClimb"] = {{"startRank", climb.startRank},
                            {"endRank", climb.endRank},
                            {"startPoint", climb.startPoint},
                            {"scoreIncrease", climb.scoreIncrease}};
    } else {
        out["lastClimb"] = nullptr;
    }
    // A panel can count as shown while a parent object is inactive, so both are checked.
    out["shown"] = panel && panel->IsShown() && panel->gameObject().activeInHierarchy();
    out["climbing"] = panel && panel->IsClimbing();
    return out;
}

}  // namespace UI
