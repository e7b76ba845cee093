#pragma once
// LoginRewardsPanel: the login rewards pop-up over the menu and its round button on the main
// menu (opening and closing as every PopupPanel does). On every main-menu tick and after a claim it
// asks the track where it stands: ready (the button reads "Ready", the claim button shows),
// waiting (the countdown on the pop-up and the button) or finished (an empty button text and
// the all-claimed text, for good). The tiles are rebuilt whenever readiness changes, so the glow
// and the ticks always match the day count. The badge shows while a reward can be claimed.
#include <functional>
#include <vector>

#include "engine/core/transform.h"
#include "retention/login_rewards.h"
#include "ui/menu/main_menu.h"
#include "ui/rewards/login_reward_item.h"
#include "ui/widgets/popup_panel.h"

namespace UI {

class LoginRewardsPanel : public PopupPanel {
public:
    // Wired by the main scene.
    engine::Ref<LoginRewards> loginRewards;
    engine::Ref<MainMenu> mainMenu;

    engine::Ref<engine::Button> claimButton;
    std::function<LoginRewardItem*(engine::Transform&, std::size_t)> loginRewardItem;
    engine::Ref<engine::Transform> contentParent;
    engine::Ref<engine::GameObject> allRewardsClaimedText;
    engine::Ref<engine::Text> timeRemainingText;
    engine::Ref<engine::GameObject> timeRemainingRect;

    void Awake() override;
    void OnDestroy() override;

    bool IsRewardClaimable() const { return _isRewardReady; }
    bool claimedAllRewards() const { return _claimedAllRewards; }
    const std::vector<engine::Ref<LoginRewardItem>>& items() const { return _rewardItems; }

    // Rebuilds the tiles from the day count.
    void CreateRewards();
    // The main-menu tick.
    void CheckRewardsStatus();

private:
    void ClaimReward();
    void Show(engine::GameObject* object, bool shown) const;

    std::vector<engine::Ref<LoginRewardItem>> _rewardItems;
    bool _isRewardReady = false;
    bool _claimedAllRewards = false;
};

}  // namespace UI

namespace UI {

// The round button on the main menu's left column, under the missions' one, with the panel on it.
LoginRewardsPanel& BuildLoginRewardsButton(engine::Transform& mainMenu);
// The pop-up on the menu's overlay, handed to the panel: tiles come from its template.
void BuildLoginRewardsPopup(engine::Transform& overlay, LoginRewardsPanel& panel);

}  // namespace UI
