/*
 * Connects the missions model to the pop-up's rows, its main reward card and the badge on the menu
 * button. Awake builds the rows and subscribes to the menu's tick and the model's events; from
 * then on a tick rewrites the countdown, and an event redraws the rows or the card it concerns.
 * The handlers read the model afresh, so the panel stores no mission state beyond its row
 * references. The model, the menu and the row template must be set before Awake, which looks at
 * them once.
 */
#include "ui/rewards/daily_missions_panel.h"

#include <string>

#include "retention/retention_clock.h"

namespace UI {

void DailyMissionsPanel::Awake() {
    CreateMissions();
    PopupPanel::Awake();
    if (mainRewardClaimButton)
        mainRewardClaimButton->onClick.Subscribe(this, &DailyMissionsPanel::ClaimMainReward);
    if (MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Subscribe(this, &DailyMissionsPanel::UpdateMissions);
    if (DailyMissions* model = missions.Get()) {
        // SetMainReward serves both events, since a completed mission moves the card's bar and a
        // claimed main reward changes its look.
        model->OnMissionCompleted.Subscribe(this, &DailyMissionsPanel::SetMainReward);
        model->OnMainRewardClaimed.Subscribe(this, &DailyMissionsPanel::SetMainReward);
        model->OnDailyMissionsReset.Subscribe(this, &DailyMissionsPanel::RefreshAll);
        model->OnMissionDataUpdated.Subscribe(this, &DailyMissionsPanel::OnDataUpdated);
        model->OnMissionProgress.Subscribe(this, &DailyMissionsPanel::OnProgress);
    }
    // Until the first tick the countdown shows where the period stands.
    if (DailyMissions* model = missions.Get()) {
        const std::string text = model->CountdownText();
        SetFixed(timeRemainingText.Get(), text);
        SetFixed(openButtonText.Get(), text);
    }
}

// Mirrors Awake: an event subscribed there needs its Unsubscribe here, or it would keep calling a
// destroyed panel. With _subscribed false there is nothing to undo, and the base class's OnDestroy
// is skipped too.
void DailyMissionsPanel::OnDestroy() {
    if (!_subscribed) return;
    if (mainRewardClaimButton)
        mainRewardClaimButton->onClick.Unsubscribe(this, &DailyMissionsPanel::ClaimMainReward);
    if (MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Unsubscribe(this, &DailyMissionsPanel::UpdateMissions);
    if (DailyMissions* model = missions.Get()) {
        model->OnMissionCompleted.Unsubscribe(this, &DailyMissionsPanel::SetMainReward);
        model->OnMainRewardClaimed.Unsubscribe(this, &DailyMissionsPanel::SetMainReward);
        model->OnDailyMissionsReset.Unsubscribe(this, &DailyMissionsPanel::RefreshAll);
        model->OnMissionDataUpdated.Unsubscribe(this, &DailyMissionsPanel::OnDataUpdated);
        model->OnMissionProgress.Unsubscribe(this, &DailyMissionsPanel::OnProgress);
    }
    PopupPanel::OnDestroy();
}

void DailyMissionsPanel::CreateMissions() {
    _missionItems.clear();
    DailyMissions* model = missions.Get();
    if (model && contentParent && dailyMissionItemPrefab) {
        for (std::size_t i = 0; i < model->missions().size(); ++i) {
            // The template gets the same index that SetItem binds, so a row's place matches its
            // mission. A null row is skipped, which means a position in _missionItems need not
            // equal a mission index; use the row's own index() for that.
            DailyMissionItem* item = dailyMissionItemPrefab(*contentParent, i);
            if (!item) continue;
            item->SetItem(*model, i);
            _missionItems.emplace_back(item);
        }
    }
    SetMainReward();
}

void DailyMissionsPanel::UpdateMissions() {
    DailyMissions* model = missions.Get();
    if (!model) return;
    // Tick comes first because its result is the time to show. The text is made once and written
    // to both labels, so pop-up and button cannot disagree.
    const std::string text = Retention::CountdownText(model->Tick());
    SetFixed(timeRemainingText.Get(), text);
    SetFixed(openButtonText.Get(), text);
    RefreshBadge();
}

void DailyMissionsPanel::SetMainReward() {
    DailyMissions* model = missions.Get();
    // Without mission data the card and the badge keep their last look.
    if (!model || !model->missionsData) return;
    const MissionReward& reward = model->missionsData->mainReward;
    const bool claimed = model->MainRewardClaimed();
    const float fraction = model->MainRewardFraction();
    if (mainRewardSlider) mainRewardSlider->SetFillAmount(fraction);
    SetFixed(mainRewardAmountText.Get(), std::to_string(reward.amount));
    if (mainRewardImage) mainRewardImage->spriteName = reward.sprite;
    if (mainRewardGoldNote)
        mainRewardGoldNote->SetActive(reward.type == MissionReward::RewardType::Gold);
    if (mainRewardClaimedImage) mainRewardClaimedImage->SetActive(claimed);
    // The button needs a full bar and an unclaimed reward: a fraction of 0.75 hides it, 1.0 shows
    // it, and claiming hides it again.
    if (mainRewardClaimButton)
        mainRewardClaimButton->gameObject().SetActive(fraction >= 1.0f && !claimed);
    if (mainRewardBG)
        mainRewardBG->color = claimed ? mainRewardDeactiveColor : mainRewardActiveColor;
    RefreshBadge();
}

void DailyMissionsPanel::ClaimMainReward() {
    if (DailyMissions* model = missions.Get()) model->ClaimMainReward();
    // Redraws whatever the model answered; if OnMainRewardClaimed has already done so, the same
    // values are written again.
    SetMainReward();
}

// After a reset any row may have changed, so no filter is applied.
void DailyMissionsPanel::RefreshAll() {
    for (const auto& item : _missionItems)
        if (DailyMissionItem* row = item.Get()) row->UpdateItem();
    SetMainReward();
}

// Rows decide for themselves whether the id is theirs. The main reward card is left alone here and
// in OnProgress; it follows the completed, claimed and reset events.
void DailyMissionsPanel::OnDataUpdated(const std::string& id) {
    for (const auto& item : _missionItems)
        if (DailyMissionItem* row = item.Get()) row->UpdateItemIfNeeded(id);
    RefreshBadge();
}

void DailyMissionsPanel::OnProgress(MissionType type) {
    for (const auto& item : _missionItems)
        if (DailyMissionItem* row = item.Get()) row->OnMissionProgress(type);
    RefreshBadge();
}

void DailyMissionsPanel::RefreshBadge() const {
    DailyMissions* model = missions.Get();
    if (!badge || !model) return;
    // The main reward is asked first, and the loop condition ends the search at the first
    // claimable mission. With nothing claimable the badge is switched off.
    bool claimable = model->CanClaimMainReward();
    for (std::size_t i = 0; i < model->missions().size() && !claimable; ++i)
        claimable = model->CanClaim(i);
    badge->SetActive(claimable);
}

}  // namespace UI
