#include "ui/leaderboard/player_rank_system.h"

#include "engine/core/random.h"
#include "retention/climb_schedule.h"
#include "retention/player_rank_store.h"
#include "ui/leaderboard/leaderboard_panel.h"
#include "ui/leaderboard/league_system.h"

namespace UI {

using Retention::ClimbSchedule;
using Retention::LeaderboardClimb;
using Retention::PlayerRankStore;

void PlayerRankSystem::Configure(const Retention::LeaderboardData& data) {
    playerStartRank = data.playerStartRank;
    scoreIncrease = data.scoreIncrease;
    rankIncrease = data.rankIncrease;
    goldPerClimb = data.goldPerClimb;
}

void PlayerRankSystem::Awake() {
    Init();
    if (LeaderboardPanel* panel = leaderboardPanel.Get())
        panel->OnReachFirstPlace.Subscribe(this, &PlayerRankSystem::ResetRank);
    Game::EventManager::GameCurrencyEarnedWorld.Subscribe(this, &PlayerRankSystem::OnGoldEarned);
    Game::EventManager::GameStateChanged.Subscribe(this, &PlayerRankSystem::OnGameStateChanged);
    _subscribed = true;
}

void PlayerRankSystem::OnDestroy() {
    if (LeaderboardPanel* panel = leaderboardPanel.Get())
        panel->OnReachFirstPlace.Unsubscribe(this, &PlayerRankSystem::ResetRank);
    if (!_subscribed) return;
    Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(this, &PlayerRankSystem::OnGoldEarned);
    Game::EventManager::GameStateChanged.Unsubscribe(this, &PlayerRankSystem::OnGameStateChanged);
    _subscribed = false;
}

// Kills and runner coins: the gold a battle credits, as the wallet hears it.
void PlayerRankSystem::OnGoldEarned(Game::CurrencyType type, glm::vec3 /*position*/, int /*count*/,
                                    float amount) {
    if (type == Game::CurrencyType::Gold) ClimbSchedule::Add(amount);
}

void PlayerRankSystem::OnGameStateChanged(Game::GameState /*oldState*/, Game::GameState newState) {
    if (newState != Game::GameState::Menu) return;
    if (_climbedSinceMenu) {
        _climbedSinceMenu = false;
        return;
    }
    const float earned = ClimbSchedule::Earned();
    if (!ClimbSchedule::Due(earned, goldPerClimb)) return;
    ClimbSchedule::Reset();
    UpdateLeaderboard(ClimbSchedule::SuccessRate(earned, goldPerClimb), nullptr);
    _climbedSinceMenu = false;
}

int PlayerRankSystem::storedClimbs() { return ClimbSchedule::Climbs(); }

void PlayerRankSystem::StartLeaderboard(std::function<void()> onFinishCallback) {
    UpdateLeaderboard(
        engine::Random::Range(LeaderboardClimb::kMinSuccessRate, LeaderboardClimb::kMaxSuccessRate),
        std::move(onFinishCallback));
}

void PlayerRankSystem::UpdateLeaderboard(float successRate,
                                         std::function<void()> onFinishCallback) {
    LeaderboardPanel* panel = leaderboardPanel.Get();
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
    PlayerRankStore::SetRank(update.endRank);
    PlayerRankStore::SetScore(_playerScore + update.gain);
    const Retention::PlayerRankData climb{_currentRank, update.endRank, _playerScore, update.gain};
    _lastClimb = climb;
    ++_climbs;
    ClimbSchedule::CountClimb();
    _climbedSinceMenu = true;
    _currentRank = update.endRank;
    _playerScore += update.gain;
    panel->StartLeaderboard(climb, std::move(onFinishCallback));
}

void PlayerRankSystem::ResetRank() {
    _currentRank = playerStartRank;
    PlayerRankStore::SetRank(playerStartRank);
}

void PlayerRankSystem::Init() {
    _currentRank = PlayerRankStore::Rank(playerStartRank);
    _playerScore = PlayerRankStore::Score();
}

void PlayerRankSystem::SetRank(int rank) const { PlayerRankStore::SetRank(rank); }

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
    out["climbs"] = PlayerRankSystem::storedClimbs();
    out["climbsThisRun"] = ranks ? ranks->climbs() : 0;
    out["goldSinceLastClimb"] = Retention::ClimbSchedule::Earned();
    out["goldPerClimb"] = ranks ? ranks->goldPerClimb : 0.0f;
    if (ranks && ranks->lastClimb()) {
        const Retention::PlayerRankData& climb = *ranks->lastClimb();
        out["lastClimb"] = {{"startRank", climb.startRank},
                            {"endRank", climb.endRank},
                            {"startPoint", climb.startPoint},
                            {"scoreIncrease", climb.scoreIncrease}};
    } else {
        out["lastClimb"] = nullptr;
    }
    out["shown"] = panel && panel->IsShown() && panel->gameObject().activeInHierarchy();
    out["climbing"] = panel && panel->IsClimbing();
    return out;
}

}  // namespace UI
