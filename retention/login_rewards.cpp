/*
 * Tracks the player's way along the reward track through two stored values, the claimed count and
 * the last claim date. No timer runs here: CheckStatus works out the state from those values and
 * the clock whenever it is asked. ClaimReward relies on that check before it pays, stores the new
 * date and count and tells its listeners.
 */
#include "retention/login_rewards.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/event_manager.h"
#include "engine/platform/analytics.h"
#include "persistence/player_pref_keys.h"
#include "retention/retention_clock.h"

void LoginRewards::Start() {
    // A missing switch object counts as switched on.
    if (engine::GameObject* feature = switchedBy.Get(); feature && !feature->activeInHierarchy())
        return;
    if (TrackLength() == 0) return;
    const double elapsed = ElapsedSinceClaim(engine::ClockService().Now());
    Game::EventManager::OnLoginRewardWhen(ReminderAfter(elapsed));
}

std::size_t LoginRewards::TrackLength() const {
    return loginRewardsData ? loginRewardsData->loginRewards.size() : 0;
}

int LoginRewards::Day() const {
    const int day = PlayerPrefKeys::GetLoginRewardsDay();
    // Guards against a track shortened after a save: a stored day of 10 on a track of 7 reads as
    // 7, which means finished.
    return std::min(day, static_cast<int>(TrackLength()));
}

double LoginRewards::ElapsedSinceClaim(engine::LocalDateTime now) const {
    const engine::LocalDateTime last = Retention::SaneStoredDate(
        PlayerPrefKeys::LastLoginRewardClaimDate, PlayerPrefKeys::GetLastLoginRewardClaimDate(),
        now, &PlayerPrefKeys::SetLastLoginRewardClaimDate);
    return Retention::SecondsBetween(last, now);
}

LoginRewards::Status LoginRewards::CheckStatus() {
    const int day = Day();
    // The flag latches, so a finished track stays finished for this component's lifetime. With no
    // tuning the length is 0, and day 0 returns here before the pointer is used below.
    if (_claimedAllRewards || day >= static_cast<int>(TrackLength())) {
        _claimedAllRewards = true;
        return {State::Finished, 0};
    }
    const float wait = loginRewardsData->hoursBetweenLoginRewards * 3600.0f;
    const double elapsed = ElapsedSinceClaim(engine::ClockService().Now());
    // Day 0 skips the wait. The comparison is strict: for 20 hours, exactly 72000 seconds elapsed
    // is still Waiting.
    if (day == 0 || elapsed > static_cast<double>(wait)) return {State::Ready, 0};
    return {State::Waiting, std::max(Retention::RemainingSeconds(wait, elapsed), 0)};
}

bool LoginRewards::ClaimReward() {
    if (CheckStatus().state != State::Ready) return false;
    // Taken before the count is stored, because it is both the index of the reward to pay and the
    // base of the analytics number: index 0 reports Day1.
    const int day = Day();
    PayReward(loginRewardsData->loginRewards[static_cast<std::size_t>(day)]);
    PlayerPrefKeys::SetLastLoginRewardClaimDate(engine::ClockService().Now());
    PlayerPrefKeys::SetLoginRewardsDay(day + 1);
    engine::AnalyticsService().DesignEvent("DailyLoginRewardClaimedDay" + std::to_string(day + 1));
    // Raised after both values are stored, so a listener that asks for Day or CheckStatus sees the
    // claim.
    OnRewardClaimed.Raise();
    Game::EventManager::OnLoginRewardWhen(glm::vec3(24.0f, 0.0f, 0.0f));
    return true;
}

glm::vec3 LoginRewards::ReminderAfter(double elapsed) {
    // For 5000 seconds elapsed, 81400 are left, giving 22 hours, 36 minutes and 40 seconds. Past
    // 24 hours the parts turn negative or zero: 90000 elapsed gives -1 hours.
    const double left = kReminderSeconds - elapsed;
    const double rest = std::fmod(left, 3600.0);
    return {static_cast<float>(std::trunc(left / 3600.0)),
            static_cast<float>(std::trunc(rest / 60.0)),
            static_cast<float>(std::trunc(std::fmod(rest, 60.0)))};
}

void LoginRewards::PayReward(const LoginReward& reward) {
    Game::CurrencyType currency{};
    // Mapped by name, as AdSkip sits between the two currencies in this enumeration. It returns
    // without an event, yet ClaimReward still advances the day.
    switch (reward.rewardType) {
        case LoginReward::RewardType::Gold:
            currency = Game::CurrencyType::Gold;
            break;
        case LoginReward::RewardType::Gem:
            currency = Game::CurrencyType::Gem;
            break;
        default:
            return;
    }
    Game::EventManager::OnGameCurrencyEarned(currency, glm::vec2(0.5f, 0.5f),
                                             Retention::RewardCoinCount(reward.rewardAmount),
                                             static_cast<float>(reward.rewardAmount));
}

nlohmann::json LoginRewardsState(LoginRewards* rewards) {
    if (rewards == nullptr) return nullptr;
    // Not a pure read: this call can set the finished flag.
    const LoginRewards::Status status = rewards->CheckStatus();
    return {
        {"day", rewards->Day()},
        {"trackLength", rewards->TrackLength()},
        {"ready", status.state == LoginRewards::State::Ready},
        {"finished", status.state == LoginRewards::State::Finished},
        {"countdown", status.state == LoginRewards::State::Waiting
                          ? Retention::CountdownText(status.secondsLeft)
                          : ""},
        {"lastClaim", PlayerPrefKeys::FormatDate(PlayerPrefKeys::GetLastLoginRewardClaimDate())}};
}
