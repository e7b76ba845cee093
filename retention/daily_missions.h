#pragma once
// DailyMissions: the player's progress on the tuned missions, kept in the preference store
// (id + "Completion", id + "Completed", "MainMissionRewardClaimed", "LastDailyMissionsResetDate").
// Progress moves by amount or by percentage, clamped to 0..1, and a change under 0.0001 is not
// stored. A full mission can be claimed once; when all are claimed the main reward can be claimed
// once. Every claim pays through the bus at the screen centre (the wallet credits it). The
// missions reset together when the tuned period has passed since the last reset; Tick (from the
// main menu's per-second tick) acts on it, so a period that ends while the menu is away is acted
// on at the next tick, and a clock set back only makes the countdown longer.
//
// It lives for the whole game and feeds itself from the battle: a won level (the level count
// went up) feeds CompleteLevels, gold from kills feeds EarnGold. Kill gold is gathered until it
// moves every EarnGold mission by a change that counts, so no gold is lost to the 0.0001 rule.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "core/event_manager.h"
#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/platform/clock.h"
#include "retention/daily_missions_data.h"

class DailyMissions : public engine::Component {
public:
    // Smaller changes of progress are not stored.
    static constexpr float kMinProgressChange = 0.0001f;

    // The tuning; must outlive the component. Without one there are no missions.
    const DailyMissionsData* missionsData = nullptr;

    // A mission's stored progress or claim flag changed (its id).
    engine::Event<const std::string&> OnMissionDataUpdated;
    // A mission's reward was claimed.
    engine::Event<> OnMissionCompleted;
    // Progress was applied to the missions of one type.
    engine::Event<MissionType> OnMissionProgress;
    // The period ended and every mission started again.
    engine::Event<> OnDailyMissionsReset;
    // The main reward was claimed.
    engine::Event<> OnMainRewardClaimed;

    void Awake() override;
    void OnDestroy() override;

    const std::vector<DailyMission>& missions() const;

    // Stored progress 0..1 and claim flag of a mission (by list index; out of range reads 0 /
    // false).
    float Progress(std::size_t index) const;
    bool IsClaimed(std::size_t index) const;
    bool CanClaim(std::size_t index) const;

    void ProgressOnMission(MissionType type, int amount) const;
    void ProgressOnMission(MissionType type, float percent) const;
    // Adds `delta` units of the mission's amount; sets progress to `percent`.
    void UpdateProgressionAmount(const DailyMission& mission, int delta) const;
    void UpdateProgressionPercent(const DailyMission& mission, float percent) const;
    void ResetProgression(const DailyMission& mission) const;

    // Pays a full, unclaimed mission and marks it claimed; false (and nothing paid) otherwise.
    bool CompleteMission(std::size_t index) const;

    // Claimed missions / all missions.
    float MainRewardFraction() const;
    bool MainRewardClaimed() const;
    bool CanClaimMainReward() const;
    bool ClaimMainReward() const;

    // Resets when the period is over; returns the whole seconds left of the period.
    int Tick() const;
    // The seconds left now, without acting on a finished period.
    int SecondsLeft() const;
    std::string CountdownText() const;
    float PeriodSeconds() const;

    // Kill gold gathered and not yet fed.
    float pendingGold() const { return _pendingGold; }

    // Pays a reward through the bus: clamp(amount / 3, 5, 30) coins from the screen centre.
    static void PayReward(const MissionReward& reward);

private:
    void ResetMissions() const;
    double ElapsedSinceReset(engine::LocalDateTime now) const;

    void OnGameplayStarted();
    void OnGameplayFinished(bool isSuccessful);
    void OnGoldEarned(Game::CurrencyType type, glm::vec3 position, int count, float amount);

    float _pendingGold = 0.0f;
    int _levelAtStart = 0;
    bool _inBattle = false;
    bool _subscribed = false;
};

// The state dump's "dailyMissions": each mission's id, progress and claim, the main reward and
// the countdown text.
nlohmann::json DailyMissionsState(const DailyMissions* missions);
