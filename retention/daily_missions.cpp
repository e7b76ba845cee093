/*
 * Turns battle events into mission progress and pays the rewards that progress earns. Progress and
 * claim flags are read from and written to PlayerPrefKeys at every use and are not cached here;
 * the object itself holds just the gathered gold and the state of the running battle. Amounts are
 * converted to shares and end in UpdateProgressionPercent, which stores a change and announces it,
 * while the claim methods check the stored state before they pay. Nothing here runs on a timer:
 * the missions start again only when Tick is called after the period has passed.
 */
#include "retention/daily_missions.h"

#include <algorithm>
#include <cmath>

#include "core/level_save_data.h"
#include "persistence/player_pref_keys.h"
#include "retention/retention_clock.h"

namespace {

// Gives missions() something to return by reference when there is no tuning, so callers can loop
// and ask for the size without a null check.
const std::vector<DailyMission> kNoMissions;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

void DailyMissions::Awake() {
    Game::EventManager::GameplayStarted.Subscribe(this, &DailyMissions::OnGameplayStarted);
    Game::EventManager::GameplayFinished.Subscribe(this, &DailyMissions::OnGameplayFinished);
    Game::EventManager::GameCurrencyEarnedWorld.Subscribe(this, &DailyMissions::OnGoldEarned);
    _subscribed = true;
}

// The flag makes this do nothing when Awake never ran or when the subscriptions are already gone.
void DailyMissions::OnDestroy() {
    if (!_subscribed) return;
    Game::EventManager::GameplayStarted.Unsubscribe(this, &DailyMissions::OnGameplayStarted);
    Game::EventManager::GameplayFinished.Unsubscribe(this, &DailyMissions::OnGameplayFinished);
    Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(this, &DailyMissions::OnGoldEarned);
    _subscribed = false;
}

const std::vector<DailyMission>& DailyMissions::missions() const {
    return missionsData ? missionsData->missions : kNoMissions;
}

float DailyMissions::Progress(std::size_t index) const {
    if (index >= missions().size()) return 0.0f;
    return Clamp01(PlayerPrefKeys::GetMissionCompletionPercent(missions()[index].id()));
}

bool DailyMissions::IsClaimed(std::size_t index) const {
    if (index >= missions().size()) return false;
    return PlayerPrefKeys::GetMissionCompleted(missions()[index].id());
}

// The index is tested first, although Progress and IsClaimed also tolerate a bad one: IsClaimed
// answers false there, which on its own would read as unclaimed.
bool DailyMissions::CanClaim(std::size_t index) const {
    return index < missions().size() && Progress(index) >= 1.0f && !IsClaimed(index);
}

// OnMissionProgress is raised once per call, after every matching mission has been updated, so a
// listener sees them all in their new state. It is raised even if no stored value moved, but not
// when no mission has this type.
void DailyMissions::ProgressOnMission(MissionType type, int amount) const {
    bool any = false;
    for (const DailyMission& mission : missions()) {
        if (mission.missionType != type) continue;
        any = true;
        UpdateProgressionAmount(mission, amount);
    }
    if (any) OnMissionProgress.Raise(type);
}

void DailyMissions::ProgressOnMission(MissionType type, float percent) const {
    bool any = false;
    for (const DailyMission& mission : missions()) {
        if (mission.missionType != type) continue;
        any = true;
        UpdateProgressionPercent(mission, percent);
    }
    if (any) OnMissionProgress.Raise(type);
}

void DailyMissions::UpdateProgressionAmount(const DailyMission& mission, int delta) const {
    // Progress is a share of the amount; of an amount of 0 (a mission shown without a number)
    // any positive amount is the whole.
    if (mission.amount == 0 && delta > 0) UpdateProgressionPercent(mission, 1.0f);
    // Ends the call for an amount of 0, which would otherwise be the divisor below.
    if (mission.amount <= 0) return;
    const float stored = PlayerPrefKeys::GetMissionCompletionPercent(mission.id());
    const auto target = static_cast<float>(mission.amount);
    // The stored share is turned back into units, raised by delta and divided again: with an
    // amount of 5, a stored 0.4 and a delta of 1, (0.4 × 5 + 1) / 5 gives 0.6.
    UpdateProgressionPercent(mission,
                             Clamp01((stored * target + static_cast<float>(delta)) / target));
}

// Replaces the stored share rather than adding to it, so a smaller percent lowers the progress.
void DailyMissions::UpdateProgressionPercent(const DailyMission& mission, float percent) const {
    // NaN has to stop here: its comparisons are all false, so it would pass both the
    // smallest-change test and the clamp and end up in the store.
    if (!std::isfinite(percent)) return;
    const std::string id = mission.id();
    const float stored = PlayerPrefKeys::GetMissionCompletionPercent(id);
    if (std::fabs(stored - percent) < kMinProgressChange) return;
    const float clamped = Clamp01(percent);
    // A value already at its bound moves nowhere: nothing to store or announce.
    if (clamped == stored) return;
    PlayerPrefKeys::SetMissionCompletionPercent(id, clamped);
    OnMissionDataUpdated.Raise(id);
}

// Both values are written before the single event, so a listener never sees the progress cleared
// with the old claim flag still set.
void DailyMissions::ResetProgression(const DailyMission& mission) const {
    const std::string id = mission.id();
    PlayerPrefKeys::SetMissionCompletionPercent(id, 0.0f);
    PlayerPrefKeys::SetMissionCompleted(id, false);
    OnMissionDataUpdated.Raise(id);
}

// CanClaim also proves the index, which makes the list access below valid. The flag is stored
// before the two events, so their listeners already read the mission as claimed.
bool DailyMissions::CompleteMission(std::size_t index) const {
    if (!CanClaim(index)) return false;
    const DailyMission& mission = missions()[index];
    PayReward(mission.reward);
    PlayerPrefKeys::SetMissionCompleted(mission.id(), true);
    OnMissionDataUpdated.Raise(mission.id());
    OnMissionCompleted.Raise();
    return true;
}

float DailyMissions::MainRewardFraction() const {
    if (missions().empty()) return 0.0f;
    int claimed = 0;
    for (std::size_t i = 0; i < missions().size(); ++i) claimed += IsClaimed(i) ? 1 : 0;
    // With all missions claimed this divides a number by itself, which is exactly 1, so the >= 1
    // test in CanClaimMainReward needs no tolerance. Two of three claimed gives about 0.67.
    return static_cast<float>(claimed) / static_cast<float>(missions().size());
}

bool DailyMissions::MainRewardClaimed() const {
    return PlayerPrefKeys::GetMainMissionRewardClaimed();
}

bool DailyMissions::CanClaimMainReward() const {
    return !missions().empty() && MainRewardFraction() >= 1.0f && !MainRewardClaimed();
}

bool DailyMissions::ClaimMainReward() const {
    if (!CanClaimMainReward()) return false;
    // missionsData cannot be null here: CanClaimMainReward needs a non-empty list, and without
    // tuning missions() is empty.
    PayReward(missionsData->mainReward);
    PlayerPrefKeys::SetMainMissionRewardClaimed(true);
    OnMainRewardClaimed.Raise();
    return true;
}

float DailyMissions::PeriodSeconds() const {
    // Without tuning the period is the same 20 hours the data struct starts with, that is 72000
    // seconds.
    const float hours = missionsData ? missionsData->hoursBetweenDailyMissionsResets : 20.0f;
    return hours * 3600.0f;
}

double DailyMissions::ElapsedSinceReset(engine::LocalDateTime now) const {
    // The setter is handed over along with the stored date, so the helper is able to write the
    // preference; SecondsLeft and CountdownText pass through here too.
    const engine::LocalDateTime last = Retention::SaneStoredDate(
        PlayerPrefKeys::LastDailyMissionsResetDate, PlayerPrefKeys::GetLastDailyMissionsResetDate(),
        now, &PlayerPrefKeys::SetLastDailyMissionsResetDate);
    return Retention::SecondsBetween(last, now);
}

// Elapsed time must exceed the period, not just equal it. The new period starts now and not where
// the old one ended, so 50 hours away with a 20 hour period cause one reset, followed by a full 20
// hours.
int DailyMissions::Tick() const {
    const engine::LocalDateTime now = engine::ClockService().Now();
    double elapsed = ElapsedSinceReset(now);
    const float period = PeriodSeconds();
    if (elapsed > static_cast<double>(period)) {
        PlayerPrefKeys::SetLastDailyMissionsResetDate(now);
        ResetMissions();
        // Raised after the date and all missions are stored, so listeners read the fresh state.
        OnDailyMissionsReset.Raise();
        elapsed = 0.0;
    }
    return Retention::RemainingSeconds(period, elapsed);
}

int DailyMissions::SecondsLeft() const {
    const double elapsed = ElapsedSinceReset(engine::ClockService().Now());
    // The clamp matters here because this method does not reset: the elapsed time can be past the
    // period until the next Tick.
    return std::max(Retention::RemainingSeconds(PeriodSeconds(), elapsed), 0);
}

std::string DailyMissions::CountdownText() const { return Retention::CountdownText(SecondsLeft()); }

void DailyMissions::ResetMissions() const {
    for (const DailyMission& mission : missions()) ResetProgression(mission);
    PlayerPrefKeys::SetMainMissionRewardClaimed(false);
}

void DailyMissions::PayReward(const MissionReward& reward) {
    Game::CurrencyType currency{};
    switch (reward.type) {
        case MissionReward::RewardType::Gem:
            currency = Game::CurrencyType::Gem;
            break;
        case MissionReward::RewardType::Gold:
            currency = Game::CurrencyType::Gold;
            break;
        // A type outside the enumeration pays nothing, rather than the zero value that currency
        // starts with.
        default:
            return;
    }
    Game::EventManager::OnGameCurrencyEarned(currency, glm::vec2(0.5f, 0.5f),
                                             Retention::RewardCoinCount(reward.amount),
                                             static_cast<float>(reward.amount));
}

void DailyMissions::OnGameplayStarted() {
    _inBattle = true;
    // Kept for OnGameplayFinished, which counts a win only if the level has risen since: started
    // at 7 and finished at 8 counts, still at 7 does not.
    _levelAtStart = Save::LevelSaveData::GetLevel();
}

void DailyMissions::OnGameplayFinished(bool isSuccessful) {
    // Only a battle that was won moves the level up; the debug panel's level jumps do not count.
    const bool won = _inBattle && isSuccessful && Save::LevelSaveData::GetLevel() > _levelAtStart;
    // Cleared whatever the result, so a second finish without a new start cannot count again.
    _inBattle = false;
    if (won) ProgressOnMission(MissionType::CompleteLevels, 1);
}

void DailyMissions::OnGoldEarned(Game::CurrencyType type, glm::vec3 /*position*/, int /*count*/,
                                 float amount) {
    if (type != Game::CurrencyType::Gold || !std::isfinite(amount) || amount <= 0.0f) return;
    // The cap keeps the gathered gold well inside the range of int, which the cast further down
    // depends on.
    _pendingGold = std::min(_pendingGold + amount, static_cast<float>(kMaxMissionAmount));
    // Fed once the gathered gold moves the largest unfinished mission by twice the smallest
    // change that counts (the margin keeps float rounding from dropping it under the rule).
    int largest = 0;
    bool zeroFed = false;
    for (std::size_t i = 0; i < missions().size(); ++i) {
        const DailyMission& mission = missions()[i];
        // Finished missions are left out so that a large one already done does not raise the
        // threshold for those still open.
        if (mission.missionType != MissionType::EarnGold || Progress(i) >= 1.0f) continue;
        largest = std::max(largest, mission.amount);
        // A mission of amount 0 is done by any gold at all, not by a whole coin gathered.
        if (mission.amount == 0) {
            UpdateProgressionPercent(mission, 1.0f);
            zeroFed = true;
        }
    }
    // For a largest amount of 50000 this is 2 × 0.0001 × 50000 = 10 gold. The same 10 gold is a
    // bigger share of any smaller mission, so the largest one decides for all.
    const float needed = 2.0f * kMinProgressChange * static_cast<float>(largest);
    if (largest == 0 || _pendingGold < needed) {
        // With no counted mission open the gold is dropped; kept, it would be credited to the
        // missions of the next period.
        if (largest == 0) _pendingGold = 0.0f;
        // Feeding the others below would say it; here nothing else will.
        if (zeroFed) OnMissionProgress.Raise(MissionType::EarnGold);
        return;
    }
    // Missions advance in whole units, so the fraction stays behind for the next credit: of 12.7
    // gold, 12 is fed and 0.7 kept.
    const auto whole = static_cast<int>(std::floor(_pendingGold));
    _pendingGold -= static_cast<float>(whole);
    ProgressOnMission(MissionType::EarnGold, whole);
}

nlohmann::json DailyMissionsState(const DailyMissions* missions) {
    if (missions == nullptr) return nullptr;
    // Made an array explicitly, so that an empty mission list is dumped as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < missions->missions().size(); ++i) {
        list.push_back({{"id", missions->missions()[i].id()},
                        {"type", std::string(MissionTypeName(missions->missions()[i].missionType))},
                        {"progress", missions->Progress(i)},
                        {"claimed", missions->IsClaimed(i)}});
    }
    return {
        {"missions", list},
        {"mainReward",
         {{"fraction", missions->MainRewardFraction()},
          {"claimed", missions->MainRewardClaimed()},
          {"claimable", missions->CanClaimMainReward()}}},
        {"lastReset", PlayerPrefKeys::FormatDate(PlayerPrefKeys::GetLastDailyMissionsResetDate())},
        {"countdown", missions->CountdownText()}};
}
