/*
 * Draws one login track tile from the values passed in, keeping no state, so a change of status
 * needs another SetContent call.
 */
#include "ui/rewards/login_reward_item.h"

#include <string>

#include "engine/ui/localised_text.h"

// `day` is the number printed on the tile, counted from 1 by the panel. Missing widgets are
// skipped one by one.
void LoginRewardItem::SetContent(const LoginReward& reward, int day, bool isNextReward,
                                 bool /*isRewardClaimable*/, bool isClaimed) const {
    if (claimedIconImage) claimedIconImage->SetActive(isClaimed);
    if (nextRewardGlow) nextRewardGlow->SetActive(isNextReward);
    if (amountText) {
        // An ad skip gets an empty amount, and its caption is switched on below instead.
        amountText->SetText(reward.rewardType == LoginReward::RewardType::AdSkip
                                ? std::string()
                                : std::to_string(reward.rewardAmount));
        engine::KeepUnlocalised(*amountText);
    }
    if (iconImage) iconImage->spriteName = reward.rewardSprite;
    if (dayText) {
        dayText->SetText(std::to_string(day));
        engine::KeepUnlocalised(*dayText);
    }
    if (adSkipText) adSkipText->SetActive(reward.rewardType == LoginReward::RewardType::AdSkip);
    if (goldNote) goldNote->SetActive(reward.rewardType == LoginReward::RewardType::Gold);
    // Claimed gives {0.8, 0.8, 0.8, 1}: darker but still opaque. Unclaimed writes plain white,
    // which clears an earlier tint.
    const float g = isClaimed ? kClaimedTint : 1.0f;
    const glm::vec4 tint{g, g, g, 1.0f};
    if (backgroundImage) backgroundImage->color = tint;
    if (iconImage) iconImage->color = tint;
}
