/*
 * Keeps the pop-up, the menu button and the row of tiles in step with the login track.
 * CheckRewardsStatus is the centre: Awake, the menu's tick and a successful claim lead to it, and
 * it compares the track's answer with the flags kept from the previous check. Only a change in
 * those flags makes it call CreateRewards, so the tiles are not destroyed and made again on each
 * tick.
 */
#include "ui/login_rewards_panel.h"

#include <string>

#include "engine/platform/localisation.h"
#include "engine/ui/localised_text.h"
#include "retention/retention_clock.h"

namespace UI {

namespace {

// Countdowns read the same in every language.
void SetFixed(engine::Text* label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    engine::KeepUnlocalised(*label);
}

}  // namespace

void LoginRewardsPanel::Awake() {
    // The check builds tiles by itself for Ready or Finished, because both flags start false.
    // Waiting looks like no change at this point, so without the explicit CreateRewards the list
    // would stay empty.
    CheckRewardsStatus();
    CreateRewards();
    if (loginRewardsButton) loginRewardsButton->onClick.Subscribe(this, &LoginRewardsPanel::Open);
    if (closeButton) closeButton->onClick.Subscribe(this, &LoginRewardsPanel::Close);
    if (claimButton) claimButton->onClick.Subscribe(this, &LoginRewardsPanel::ClaimReward);
    if (panel) panel->SetActive(false);
    if (MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Subscribe(this, &LoginRewardsPanel::CheckRewardsStatus);
    _subscribed = true;
}

void LoginRewardsPanel::OnDestroy() {
    // Handlers were added only if Awake ran to its end, so there is nothing to remove before that.
    if (!_subscribed) return;
    if (loginRewardsButton) loginRewardsButton->onClick.Unsubscribe(this, &LoginRewardsPanel::Open);
    if (closeButton) closeButton->onClick.Unsubscribe(this, &LoginRewardsPanel::Close);
    if (claimButton) claimButton->onClick.Unsubscribe(this, &LoginRewardsPanel::ClaimReward);
    if (MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Unsubscribe(this, &LoginRewardsPanel::CheckRewardsStatus);
    _subscribed = false;
}

void LoginRewardsPanel::Open() const {
    if (panel) panel->SetActive(true);
}

void LoginRewardsPanel::Close() const {
    if (panel) panel->SetActive(false);
}

bool LoginRewardsPanel::IsOpen() const { return panel && panel->activeSelf(); }

void LoginRewardsPanel::CreateRewards() {
    // Old tiles go before the guard below, so a lost track or template leaves an empty list, not
    // outdated tiles.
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
        // Day() counts the claimed rewards: at 2, indexes 0 and 1 are ticked, and index 2 glows
        // and reads day 3. Once it equals the list's size, no tile glows. The constant false fills
        // the parameter that SetContent ignores.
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
    // Read before the switch, since each case overwrites the flag.
    const bool wasReady = _isRewardReady;
    switch (status.state) {
        case LoginRewards::State::Finished:
            // True on the first finished check, whether it follows the last claim or a start with
            // nothing left; later ticks skip it.
            if (wasReady || !_claimedAllRewards) CreateRewards();
            _isRewardReady = false;
            _claimedAllRewards = true;
            SetFixed(loginRewardsButtonText.Get(), "");
            Show(timeRemainingRect.Get(), false);
            if (claimButton) Show(&claimButton->gameObject(), false);
            Show(allRewardsClaimedText.Get(), true);
            break;
        case LoginRewards::State::Ready:
            if (!wasReady) CreateRewards();
            _isRewardReady = true;
            if (loginRewardsButtonText) engine::Localise(*loginRewardsButtonText, "Ready", "Ready");
            Show(timeRemainingRect.Get(), false);
            if (claimButton) Show(&claimButton->gameObject(), true);
            Show(allRewardsClaimedText.Get(), false);
            break;
        case LoginRewards::State::Waiting: {
            const std::string text = Retention::CountdownText(status.secondsLeft);
            SetFixed(timeRemainingText.Get(), text);
            SetFixed(loginRewardsButtonText.Get(), text);
            // A claim moves the track from ready to waiting, and this rebuild is what puts the
            // tick on the claimed tile.
            if (wasReady) CreateRewards();
            _isRewardReady = false;
            Show(timeRemainingRect.Get(), true);
            if (claimButton) Show(&claimButton->gameObject(), false);
            Show(allRewardsClaimedText.Get(), false);
            break;
        }
    }
    // Placed after the switch so the badge follows the new readiness.
    Show(badge.Get(), _isRewardReady);
}

void LoginRewardsPanel::ClaimReward() {
    LoginRewards* track = loginRewards.Get();
    // A refused claim changes nothing on the pop-up; the next tick shows where the track stands.
    if (!track || !track->ClaimReward()) return;
    CheckRewardsStatus();
}

}  // namespace UI
