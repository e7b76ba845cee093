#pragma once
// RewardMultiplier: the pop-up of the success screen that multiplies a base reward of 100 gold.
// An arrow swings over five multiplier sectors; the sector under it when the player claims
// decides the multiplier. A claim pays base × multiplier, counts the gold up on the success screen
// and returns to the menu; skipping pays the base and returns at once. The first claim on a device
// is free; later claims are rewarded claims and are reported to analytics.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "battle_flow/gameplay_controller.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/wallet.h"
#include "retention/reward_multiplier_item.h"

class RewardMultiplier : public engine::Component {
public:
    static constexpr int kBaseReward = 100;
    static constexpr float kOpenDuration = 0.4f;
    static constexpr float kSwingDuration = 2.25f;
    static constexpr float kSkipDelay = 2.0f;
    static constexpr float kCountUpDuration = 0.5f;
    static constexpr float kCountUpHold = 1.0f;

    engine::Ref<engine::Image> arrow;
    engine::Ref<engine::Image> rewardedIcon;
    engine::Ref<engine::Text> freeText;
    engine::Ref<engine::Text> multiplierText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Text> skipButtonText;
    engine::Ref<engine::Text> claimButtonText;
    std::vector<engine::Ref<RewardMultiplierItem>> items;
    // Where the reward is paid, and who takes the game back to the menu; wired by the main scene.
    engine::Ref<Wallet> wallet;
    engine::Ref<Game::GameManager> gameManager;
    // Whose leaderboard climbs between the reward and the menu; without one (or with the board
    // switched off) the way back goes straight to the menu.
    engine::Ref<GameplayController> gameplayController;
    // On the success screen, outside the pop-up: the count-up runs after the pop-up is hidden.
    engine::Ref<engine::Text> goldEarned;
    // One per sector, index 2 in the middle; index 0 lies on the positive-angle side.
    std::vector<float> rewardMultipliers{2.0f, 3.0f, 5.0f, 3.0f, 2.0f};
    // The swing runs from x to y degrees and back.
    glm::vec2 rotateAngle{50.0f, -50.0f};

    void Awake() override;
    void OnDestroy() override;

    void AnimateOpen();
    void RotateAngle(int angle);
    void AnimateArrow();

    float multiplier() const { return _multiplier; }
    // The multiplier for an arrow angle; `previous` while the arrow is beyond the outer sectors.
    float MultiplierAt(float angle, float previous) const;
    // What a claim pays now.
    int Reward() const;

    void ClaimReward();
    void SkipReward();

private:
    void SetMultiplierItems();
    void OnSwing(float angle);
    void SetArrowRotation(float degrees) const;
    void ClaimGoldReward(int reward);
    void ShowGold(int originalGold, int reward);
    void ReturnMenu();
    void PayGold(float amount) const;

    int _originalGold = kBaseReward;
    float _multiplier = 0.0f;
    // Set by the first way out of this success screen: one climb per win.
    bool _leftForMenu = false;
    engine::Tween _arrowTween;
    glm::vec3 _restingScale{1.0f};
    glm::vec3 _claimRestingScale{1.0f};
};

// assets/multipliers.json: five positive multipliers and the swing range.
struct RewardMultiplierTuning {
    std::vector<float> rewardMultipliers;
    glm::vec2 rotateAngle{50.0f, -50.0f};
};

Game::TuningResult<RewardMultiplierTuning> ParseRewardMultiplierTuning(std::string_view json,
                                                                       const std::string& file);
Game::TuningResult<RewardMultiplierTuning> LoadRewardMultiplierTuning(const std::string& path);
