/*
 * Polls the login track and turns its state into what the pop-up, the menu button and the badge
 * show. CheckRewardsStatus is the centre: the menu's tick, Awake and a successful claim all run
 * it, and it compares the new state with the remembered flags to decide whether the tiles need
 * rebuilding. CreateRewards makes the tiles from the track's day count. The track, the menu and
 * the tile template must be set before Awake.
 */
#include "ui/rewards/login_rewards_panel.h"

#include <string>

#include "engine/platform/localisation.h"
#include "engine/ui/localised_text.h"
#include "retention/retention_clock.h"

namespace UI {

void LoginRewardsPanel::Awake() {
    CheckRewardsStatus();
    // Needed even after the status check, which builds no tiles when the track starts out waiting.
    CreateRewards();
    PopupPanel::Awake();
    if (claimButton) claimButton->onClick.Subscribe(this, &LoginRewardsPanel::ClaimReward);
    if (MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Subscribe(this, &LoginRewardsPanel::CheckRewardsStatus);
}

void LoginRewardsPanel::OnDestroy() {
    // The flag guards the whole teardown, the base class's part included.
    if (!_subscribed) return;
    if (claimButton) claimButton->onClick.Unsubscribe(this, &LoginRewardsPanel::ClaimReward);
    if (MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Unsubscribe(this, &LoginRewardsPanel::CheckRewardsStatus);
    PopupPanel::OnDestroy();
}

void LoginRewardsPanel::CreateRewards() {
    // The old tiles' objects are destroyed before the list is cleared; otherwise each rebuild
    // would add a second set under contentParent.
    for (const auto& item : _rewardItems)
        if (LoginRewardItem* tile = item.Get()) engine::Destroy(tile->gameObject());
    _rewardItems.clear();
    LoginRewards* track = loginRewards.Get();
    if (!track || !track->loginRewardsData || !contentParent || !loginRewardItem) return;
    const int day = track->Day();
    const auto& rewards = track->loginRewardsData->loginRewards;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        LoginRewardItem* tile = loginRewardItem(*contentParent, i);
        if (!tile) continue;
        const int index = static_cast<int>(i);
        // `day` counts the rewards already taken. With day 2, tiles 0 and 1 are ticked, tile 2
        // glows and reads "3", and the rest are plain. Once day reaches the list's size, all are
        // ticked and none glows.
        tile->SetContent(rewards[i], index + 1, index == day, false, index < day);
        _rewardItems.emplace_back(tile);
    }
}

void LoginRewardsPanel::Show(engine::GameObject* object, bool shown) const {
    if (object) object->SetActive(shown);
}

void LoginRewardsPanel::CheckRewardsStatus() {
    LoginRewards* track = loginRewards.Get();
    if (!track) return;
    const LoginRewards::Status status = track->CheckStatus();
    // Saved before the cases overwrite the flag, so a change of state can be told from a repeated
    // tick.
    const bool wasReady = _isRewardReady;
    switch (status.state) {
        case LoginRewards::State::Finished:
            // Rebuilds on entering this state, whether from a last claim or at start.
            // _claimedAllRewards then stops later ticks from rebuilding every second.
            if (wasReady || !_claimedAllRewards) CreateRewards();
            _isRewardReady = false;
            _claimedAllRewards = true;
            SetFixed(openButtonText.Get(), "");
            Show(timeRemainingRect.Get(), false);
            if (claimButton) Show(&claimButton->gameObject(), false);
            Show(allRewardsClaimedText.Get(), true);
            break;
        case LoginRewards::State::Ready:
            if (!wasReady) CreateRewards();
            _isRewardReady = true;
            if (openButtonText) engine::Localise(*openButtonText, "Ready", "Ready");
            Show(timeRemainingRect.Get(), false);
            if (claimButton) Show(&claimButton->gameObject(), true);
            Show(allRewardsClaimedText.Get(), false);
            break;
        case LoginRewards::State::Waiting: {
            const std::string text = Retention::CountdownText(status.secondsLeft);
            SetFixed(timeRemainingText.Get(), text);
            SetFixed(openButtonText.Get(), text);
            // Leaving the ready state moves the glow and the ticks; ordinary countdown ticks
            // change just the text.
            if (wasReady) CreateRewards();
            _isRewardReady = false;
            Show(timeRemainingRect.Get(), true);
            if (claimButton) Show(&claimButton->gameObject(), false);
            Show(allRewardsClaimedText.Get(), false);
            break;
        }
    }
    // Comes after the switch because it reads the flag the cases have just set.
    Show(badge.Get(), _isRewardReady);
}

void LoginRewardsPanel::ClaimReward() {
    LoginRewards* track = loginRewards.Get();
    // A refused claim leaves the display alone. A successful one refreshes it at once instead of
    // waiting for the next tick.
    if (!track || !track->ClaimReward()) return;
    CheckRewardsStatus();
}

}  // namespace UI
