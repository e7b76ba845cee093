/*
 * Runs the pop-up that multiplies a reward by where a swinging arrow stands, and parses its
 * tuning. AnimateOpen resets the state and scales the pop-up in, after which AnimateArrow starts
 * an endless swing whose steps update the multiplier and labels through OnSwing. Claiming pays the
 * multiplied gold and counts it up before going on; skipping pays the plain amount and leaves at
 * once. Both end in ReturnMenu, which goes on only once per opening. Tween callbacks hold a Ref
 * and test it, since they can run after the object is gone.
 */
#include "retention/reward_multiplier.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/analytics.h"
#include "engine/platform/asset_json.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/ui_tweens.h"
#include "persistence/player_pref_keys.h"
#include "services/extension_method.h"

namespace {

// MultiplierAt reads indices 0 to 4, so the parser refuses a list of any other length.
constexpr size_t kSectorCount = 5;

Game::TuningError Error(const std::string& file, std::string path, std::string message) {
    return Game::TuningError{file, std::move(path), std::move(message)};
}

}  // namespace

void RewardMultiplier::Awake() {
    // Set up when created rather than before the first frame: the pop-up first becomes active
    // through AnimateOpen, and a late first-frame step would hide it again.
    _restingScale = transform().localScale();
    // Recorded while the button still has its own size, because AnimateOpen sets the scale to zero
    // and needs this value to grow it back.
    if (engine::Button* claim = claimButton.Get())
        _claimRestingScale = claim->transform().localScale();
    SetMultiplierItems();
    if (engine::Button* skip = skipButton.Get()) {
        skip->onClick.Subscribe(this, &RewardMultiplier::SkipReward);
        ExtensionMethod::PlayButtonClickSound(*skip);
    }
    if (engine::Button* claim = claimButton.Get()) {
        claim->onClick.Subscribe(this, &RewardMultiplier::ClaimReward);
        ExtensionMethod::PlayButtonClickSound(*claim);
    }
    gameObject().SetActive(false);
}

void RewardMultiplier::OnDestroy() {
    // The swing repeats without end, so it has to be stopped here.
    _arrowTween.Kill();
    if (engine::Button* skip = skipButton.Get())
        skip->onClick.Unsubscribe(this, &RewardMultiplier::SkipReward);
    if (engine::Button* claim = claimButton.Get()) {
        claim->onClick.Unsubscribe(this, &RewardMultiplier::ClaimReward);
    }
}

void RewardMultiplier::SetMultiplierItems() {
    // Stops at the shorter list; items beyond the multipliers keep the label they had.
    for (size_t i = 0; i < items.size() && i < rewardMultipliers.size(); ++i) {
        if (RewardMultiplierItem* item = items[i].Get()) item->SetMultiplier(rewardMultipliers[i]);
    }
}

// Starts a fresh round: clearing _leftForMenu lets ReturnMenu work again, and the gold goes back
// to the base reward. The pop-up is made active before its tweens start.
void RewardMultiplier::AnimateOpen() {
    _leftForMenu = false;
    _originalGold = kBaseReward;
    gameObject().SetActive(true);
    const bool didClaim = PlayerPrefKeys::GetDidClaimRewardMultiplier();
    if (engine::Image* icon = rewardedIcon.Get()) icon->SetEnabled(didClaim);
    if (engine::Text* free = freeText.Get()) free->SetEnabled(!didClaim);
    // Puts the arrow where the swing begins, so it does not jump when AnimateArrow takes over.
    SetArrowRotation(rotateAngle.x);

    engine::Ref<RewardMultiplier> self = this;
    transform().SetLocalScale(glm::vec3(0.0f));
    // The arrow starts to swing only when the pop-up has reached its full size.
    engine::tween::LocalScale(transform(), _restingScale, kOpenDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
            if (self) self->AnimateArrow();
        });

    if (engine::Button* claim = claimButton.Get()) {
        // The claim button stays at zero size until the pop-up has opened, as its delay equals the
        // pop-up's opening time.
        claim->transform().SetLocalScale(glm::vec3(0.0f));
        engine::tween::LocalScale(claim->transform(), _claimRestingScale, 0.3f)
            .SetDelay(kOpenDuration);
    }

    // The skip button is held back: it is hidden with its text transparent, and after kSkipDelay
    // it becomes active and the text fades in over a second.
    if (engine::Button* skip = skipButton.Get()) skip->gameObject().SetActive(false);
    if (engine::Text* text = skipButtonText.Get()) text->color.w = 0.0f;
    engine::tween::DelayedCall(kSkipDelay, [self] {
        if (!self) return;
        if (engine::Button* skip = self->skipButton.Get()) skip->gameObject().SetActive(true);
        if (engine::Text* text = self->skipButtonText.Get()) engine::tween::Fade(*text, 1.0f, 1.0f);
    }).SetTarget(Id());
}

void RewardMultiplier::RotateAngle(int angle) { SetArrowRotation(static_cast<float>(angle)); }

void RewardMultiplier::SetArrowRotation(float degrees) const {
    if (engine::Image* a = arrow.Get()) a->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void RewardMultiplier::AnimateArrow() {
    // Stops an earlier swing, so that two tweens never turn the same arrow.
    _arrowTween.Kill();
    engine::Ref<RewardMultiplier> self = this;
    // Yoyo runs from x to y and then back again, repeating until the tween is killed.
    _arrowTween = engine::tween::Value<float>(rotateAngle.x, rotateAngle.y, kSwingDuration,
                                              [self](float v) {
                                                  if (self) self->OnSwing(v);
                                              })
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetEase(engine::Ease::InOutSine)
                      .SetTarget(Id());
}

// The sign of the angle picks the side and its size picks the sector. 30 gives index 1 and -30
// index 3; 45 gives index 0 and -45 index 4. Limits belong to the inner sector, so 12 still gives
// the middle one. Beyond 50 degrees, or with too few multipliers, the previous value stays.
float RewardMultiplier::MultiplierAt(float angle, float previous) const {
    if (rewardMultipliers.size() < kSectorCount) return previous;
    const float a = std::fabs(angle);
    if (a <= 12.0f) return rewardMultipliers[2];
    if (a <= 40.0f) return angle > 0.0f ? rewardMultipliers[1] : rewardMultipliers[3];
    if (a <= 50.0f) return angle > 0.0f ? rewardMultipliers[0] : rewardMultipliers[4];
    return previous;
}

// Rounds down to whole gold: 2.5 times 25 is 62.5 and gives 62.
int RewardMultiplier::Reward() const {
    // The slack keeps 1.15 × 100 at 115: the float product lands a hair below the whole number.
    return static_cast<int>(std::trunc(static_cast<double>(_multiplier) * _originalGold + 1e-4));
}

void RewardMultiplier::OnSwing(float angle) {
    SetArrowRotation(angle);
    // Set before the labels, because Reward reads _multiplier and would otherwise show the amount
    // of the previous step.
    _multiplier = MultiplierAt(angle, _multiplier);
    if (engine::Text* text = multiplierText.Get()) text->SetText(MultiplierLabel(_multiplier));
    if (engine::Text* text = claimButtonText.Get()) text->SetText(std::to_string(Reward()));
}

// Without a wallet the gold is not paid; the warning is the only trace, and the callers carry on
// as usual.
void RewardMultiplier::PayGold(float amount) const {
    if (Wallet* model = wallet.Get()) {
        model->Credit(Game::CurrencyType::Gold, amount);
        return;
    }
    engine::Log::Warning("reward multiplier: no wallet to pay ", amount, " gold into");
}

void RewardMultiplier::ClaimReward() {
    engine::SaveAction action;  // the gold and the claimed flag together
    // Read once, so the amount paid and the amount counted up are the same.
    const int reward = Reward();
    // Both paths pay the same reward and set the flag; a claim made after the first one also sends
    // an analytics event.
    if (PlayerPrefKeys::GetDidClaimRewardMultiplier()) {
        ClaimGoldReward(reward);
        return;
    }
    PayGold(static_cast<float>(reward));
    ShowGold(_originalGold, reward);
    PlayerPrefKeys::SetDidClaimRewardMultiplier(true);
}

void RewardMultiplier::ClaimGoldReward(int reward) {
    engine::AnalyticsService().DesignEvent("GoldMultiplierRewardedClaimed");
    PayGold(static_cast<float>(reward));
    ShowGold(_originalGold, reward);
    PlayerPrefKeys::SetDidClaimRewardMultiplier(true);
}

// Hides the pop-up at once while the count-up runs on the goldEarned label, for example from 100
// to 115. After a hold the sequence calls ReturnMenu. The payment has been made by then, so the
// sequence is only for show.
void RewardMultiplier::ShowGold(int originalGold, int reward) {
    engine::Ref<engine::Text> label = goldEarned;
    engine::Ref<RewardMultiplier> self = this;
    engine::Sequence sequence = engine::tween::NewSequence();
    sequence.Append(engine::tween::Value<float>(
                        static_cast<float>(originalGold), static_cast<float>(reward),
                        kCountUpDuration,
                        [label](float v) {
                            // The label has its own Ref because it can go away separately from the
                            // pop-up.
                            if (label) {
                                label->SetText(std::to_string(static_cast<int>(std::trunc(v))));
                            }
                        })
                        .SetEase(engine::Ease::Linear));
    sequence.AppendInterval(kCountUpHold);
    sequence.AppendCallback([self] {
        if (self) self->ReturnMenu();
    });
    sequence.SetTarget(Id());
    gameObject().SetActive(false);
}

// Pays the gold without the multiplier and leaves the claimed flag alone, so skipping does not use
// up a first claim.
void RewardMultiplier::SkipReward() {
    PayGold(static_cast<float>(_originalGold));
    ReturnMenu();
}

// Reached from SkipReward and from the end of ShowGold's sequence. The swing is stopped and the
// pop-up hidden on every call, but _leftForMenu lets only the first one after an opening go on to
// the leaderboard or the menu.
void RewardMultiplier::ReturnMenu() {
    _arrowTween.Kill();
    gameObject().SetActive(false);
    if (_leftForMenu) return;
    _leftForMenu = true;
    engine::Ref<Game::GameManager> manager = gameManager;
    // Captures the manager's Ref and not this, so it does not depend on the pop-up when it runs
    // later.
    auto toMenu = [manager] {
        if (manager) manager->ReturnMenu();
    };
    GameplayController* battle = gameplayController.Get();
    const LeaderboardHost* board = battle ? battle->playerRankSystem.Get() : nullptr;
    // An active leaderboard takes the way to the menu as a callback, so the menu must not be
    // opened here as well. A board is found only through battle, so battle is not null in this
    // branch.
    if (board && board->gameObject().activeSelf()) {
        battle->ShowLeaderboard(toMenu);
        return;
    }
    toMenu();
}

// Returns at the first problem, with the path of the value at fault. The multipliers are required;
// rotateAngle may be left out and then keeps the default of RewardMultiplierTuning.
Game::TuningResult<RewardMultiplierTuning> ParseRewardMultiplierTuning(std::string_view json,
                                                                       const std::string& file) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(json);
    if (!parsed.value) return Error(file, "", parsed.error);
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object())
        return Error(file, "", "expected an object, found " + engine::CutValueForMessage(root));
    if (auto key = engine::UnknownKey(root, {"rewardMultipliers", "rotateAngle"})) {
        return Error(file, engine::PointerStep(*key), "unknown key");
    }
    RewardMultiplierTuning tuning;
    if (!root.contains("rewardMultipliers") || !root.at("rewardMultipliers").is_array()) {
        return Error(file, "/rewardMultipliers", "expected a list of 5 multipliers");
    }
    const nlohmann::json& list = root.at("rewardMultipliers");
    if (list.size() != kSectorCount) {
        return Error(file, "/rewardMultipliers",
                     "expected 5 multipliers, found " + std::to_string(list.size()));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "/rewardMultipliers/" + std::to_string(i);
        if (!list[i].is_number())
            return Error(file, path,
                         "expected a number, found " + engine::CutValueForMessage(list[i]));
        const double v = list[i].get<double>();
        // Tested before narrowing to float: 0 is refused and 100 is accepted.
        if (!std::isfinite(v) || v <= 0.0 || v > 100.0) {
            return Error(file, path,
                         "expected a multiplier above 0 and at most 100, found " +
                             engine::CutValueForMessage(list[i]));
        }
        tuning.rewardMultipliers.push_back(static_cast<float>(v));
    }
    // Both angles may have either sign and may come in either order, as only their size is
    // limited.
    if (root.contains("rotateAngle")) {
        const nlohmann::json& angle = root.at("rotateAngle");
        if (!angle.is_array() || angle.size() != 2 || !angle[0].is_number() ||
            !angle[1].is_number()) {
            return Error(
                file, "/rotateAngle",
                "expected two angles in degrees, found " + engine::CutValueForMessage(angle));
        }
        // Checked as doubles: a double beyond the float range is undefined to narrow.
        for (size_t i = 0; i < 2; ++i) {
            const double degrees = angle[i].get<double>();
            if (!std::isfinite(degrees) || std::fabs(degrees) > 90.0) {
                return Error(file, "/rotateAngle/" + std::to_string(i),
                             "expected an angle from -90 to 90, found " +
                                 engine::CutValueForMessage(angle[i]));
            }
            tuning.rotateAngle[static_cast<int>(i)] = static_cast<float>(degrees);
        }
    }
    return tuning;
}

Game::TuningResult<RewardMultiplierTuning> LoadRewardMultiplierTuning(const std::string& path) {
    // The size limit applies while reading, before any parsing. A read error is reported under the
    // same path as a parse error, with no position inside the file.
    engine::AssetTextResult text =
        engine::ReadAssetText(path, engine::AssetJsonLimits{}.maxFileBytes);
    if (!text.text) return Error(path, "", text.error);
    return ParseRewardMultiplierTuning(*text.text, path);
}
