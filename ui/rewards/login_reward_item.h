#pragma once
// LoginRewardItem: one tile of the login track: the day, the reward's picture and amount, the
// claimed tick, the glow of the next reward, and a 0.8 grey tint once claimed.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "retention/login_rewards_data.h"

class LoginRewardItem : public engine::Component {
public:
    static constexpr float kClaimedTint = 0.8f;

    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::GameObject> claimedIconImage;
    engine::Ref<engine::GameObject> nextRewardGlow;
    engine::Ref<engine::Image> backgroundImage;
    // Shown on gold rewards: gold belongs to one battle.
    engine::Ref<engine::GameObject> goldNote;
    // The caption of an ad skip, which has no amount.
    engine::Ref<engine::GameObject> adSkipText;

    // `isRewardClaimable` is not shown: the glow marks the next reward whether or not it is ready.
    void SetContent(const LoginReward& reward, int day, bool isNextReward, bool isRewardClaimable,
                    bool isClaimed) const;
};
