/*
 * Binds one row of widgets to a mission, held as a model reference plus an index, and redraws it
 * from the model on request. SetItem stores the pair, hooks up the claim button and draws;
 * UpdateItemIfNeeded and OnMissionProgress are filters that redraw the row when an event concerns
 * its mission. Claims go to the model, and the row keeps no progress or claimed state of its own.
 */
#include "ui/rewards/daily_mission_item.h"

#include "engine/platform/localisation.h"
#include "engine/ui/localised_text.h"

// The button's event holds a pointer to this row, so the subscription has to end before the row is
// gone.
void DailyMissionItem::OnDestroy() {
    if (_listening && claimButton) claimButton->onClick.Unsubscribe(this, &DailyMissionItem::Claim);
    _listening = false;
}

void DailyMissionItem::SetItem(DailyMissions& missions, std::size_t index) {
    _missions = &missions;
    _index = index;
    // _listening keeps a second SetItem from subscribing again, which would send one click to
    // Claim twice. Claim reads _missions and _index at click time, so rebinding needs no new
    // subscription.
    if (!_listening && claimButton) {
        claimButton->onClick.Subscribe(this, &DailyMissionItem::Claim);
        _listening = true;
    }
    UpdateItem();
}

std::string DailyMissionItem::Description(const DailyMission& mission, float progress) {
    const engine::Localisation& texts = engine::LocalisationService();
    if (progress >= 1.0f) return texts.Translate("Mission Completed", "Mission Completed");
    std::string text = texts.Translate(mission.preDescription, mission.preDescription) + " ";
    // With "Win", 3 and "battles" the text is "Win 3 battles"; with amount 0 it is "Win battles".
    if (mission.amount != 0) text += std::to_string(mission.amount) + " ";
    return text + texts.Translate(mission.postDescription, mission.postDescription);
}

void DailyMissionItem::UpdateItem() {
    DailyMissions* missions = _missions.Get();
    // A model that is gone or an index past the end of the list leaves the row as last drawn.
    if (missions == nullptr || _index >= missions->missions().size()) return;
    const DailyMission& mission = missions->missions()[_index];
    const float progress = missions->Progress(_index);
    const bool claimed = missions->IsClaimed(_index);
    if (titleText) engine::Localise(*titleText, mission.title, mission.title);
    // Put together from translated phrases and the amount: kept as composed, in any language.
    if (descriptionText) {
        descriptionText->SetText(Description(mission, progress));
        engine::KeepUnlocalised(*descriptionText);
    }
    if (sliderObject) sliderObject->SetActive(progress < 1.0f);
    if (completionSlider) completionSlider->SetFillAmount(progress);
    // Bar and button exclude each other: at 0.9 the bar shows, at 1.0 unclaimed the button does,
    // and at 1.0 claimed neither.
    if (claimButton) claimButton->gameObject().SetActive(progress >= 1.0f && !claimed);
    if (rewardImage) rewardImage->spriteName = mission.reward.sprite;
    if (rewardAmountText) {
        rewardAmountText->SetText(std::to_string(mission.reward.amount));
        engine::KeepUnlocalised(*rewardAmountText);
    }
    if (goldNote) goldNote->SetActive(mission.reward.type == MissionReward::RewardType::Gold);
    if (claimedImage) claimedImage->SetEnabled(claimed);
    if (BGImage) BGImage->color = claimed ? deactiveColor : activeColor;
}

void DailyMissionItem::UpdateItemIfNeeded(const std::string& id) {
    DailyMissions* missions = _missions.Get();
    if (missions && _index < missions->missions().size() && missions->missions()[_index].id() == id)
        UpdateItem();
}

// Several missions may share a type, so this can match more than one row, while the id filter
// looks for one particular mission.
void DailyMissionItem::OnMissionProgress(MissionType type) {
    DailyMissions* missions = _missions.Get();
    if (missions && _index < missions->missions().size() &&
        missions->missions()[_index].missionType == type)
        UpdateItem();
}

// Nothing is redrawn here: the row changes when one of the update methods is next called.
void DailyMissionItem::Claim() {
    if (DailyMissions* missions = _missions.Get()) missions->CompleteMission(_index);
}
