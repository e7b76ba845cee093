/*
 * Carries climbs between the rank model and the board, and reports both as JSON. StartLeaderboard,
 * with a finish callback, and the model's OnClimbDue event, without one, meet in
 * UpdateLeaderboard, which asks the model for a climb and passes it to the panel. The board and
 * model references are looked up afresh in each method and may be null.
 */
#include "ui/leaderboard/player_rank_system.h"

#include "engine/core/random.h"
#include "retention/climb_schedule.h"
#include "retention/player_rank_store.h"
#include "ui/leaderboard/leaderboard_panel.h"

namespace UI {

using Retention::LeaderboardClimb;

void PlayerRankSystem::Awake() {
    if (LeaderboardPanel* panel = leaderboardPanel.Get())
        panel->OnReachFirstPlace.Subscribe(this, &PlayerRankSystem::OnReachFirstPlace);
    if (Retention::PlayerRank* ranks = playerRank.Get())
        ranks->OnClimbDue.Subscribe(this, &PlayerRankSystem::OnClimbDue);
}

// Mirrors Awake pair by pair; each side is tested on its own, so a missing board does not keep the
// model's handler subscribed.
void PlayerRankSystem::OnDestroy() {
    if (LeaderboardPanel* panel = leaderboardPanel.Get())
        panel->OnReachFirstPlace.Unsubscribe(this, &PlayerRankSystem::OnReachFirstPlace);
    if (Retention::PlayerRank* ranks = playerRank.Get())
        ranks->OnClimbDue.Unsubscribe(this, &PlayerRankSystem::OnClimbDue);
}

void PlayerRankSystem::OnReachFirstPlace() {
    if (Retention::PlayerRank* ranks = playerRank.Get()) ranks->ResetRank();
}

// The rate comes with the event instead of being drawn here, and nullptr becomes an empty
// std::function.
void PlayerRankSystem::OnClimbDue(float successRate) { UpdateLeaderboard(successRate, nullptr); }

void PlayerRankSystem::StartLeaderboard(std::function<void()> onFinishCallback) {
    UpdateLeaderboard(
        engine::Random::Range(LeaderboardClimb::kMinSuccessRate, LeaderboardClimb::kMaxSuccessRate),
        std::move(onFinishCallback));
}

void PlayerRankSystem::UpdateLeaderboard(float successRate,
                                         std::function<void()> onFinishCallback) {
    LeaderboardPanel* panel = leaderboardPanel.Get();
    Retention::PlayerRank* ranks = playerRank.Get();
    if (!panel || !ranks) {
        // A missing model ends here just like a missing board. The test matters because calling an
        // empty std::function throws, and OnClimbDue passes one.
        if (onFinishCallback) onFinishCallback();
        return;
    }
    // The first show builds the board and draws its rows, before the climb's spreads.
    panel->ShowPanel();
    // Each spread is drawn in its own statement, which fixes the order of the two draws; as
    // arguments of Climb they could be evaluated in either order.
    const float f1 =
        engine::Random::Range(LeaderboardClimb::kMinSpread, LeaderboardClimb::kMaxSpread);
    const float f2 =
        engine::Random::Range(LeaderboardClimb::kMinSpread, LeaderboardClimb::kMaxSpread);
    panel->StartLeaderboard(ranks->Climb(successRate, f1, f2), std::move(onFinishCallback));
}

nlohmann::json LeaderboardState(const Retention::PlayerRank* ranks, const LeaderboardPanel* panel,
                                const Retention::League* league) {
    using Retention::PlayerRankStore;
    nlohmann::json out;
    const int startRank = ranks ? ranks->playerStartRank : 1;
    out["rank"] = PlayerRankStore::Rank(startRank);
    out["score"] = PlayerRankStore::Score();
    out["startRank"] = startRank;
    // Without a league both keys are still written, as JSON null, so a reader finds the same keys
    // either way.
    if (league) {
        out["league"] = league->currentLeague();
        out["leagueName"] = league->CurrentName();
    } else {
        out["league"] = nullptr;
        out["leagueName"] = nullptr;
    }
    out["climbs"] = Retention::PlayerRank::storedClimbs();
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
