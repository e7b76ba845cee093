#pragma once
// DailyMissionItem: one row of the daily missions panel: title, description with the amount,
// a progress bar while the mission is not full, the claim button while it is full and unclaimed,
// the reward's picture and amount, the claimed mark, and a darker background once claimed.
#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "retention/daily_missions.h"

class DailyMissionItem : public engine::Component {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descriptionText;
    // The progress bar (a filled image) and the object that holds it.
    engine::Ref<engine::Image> completionSlider;
    engine::Ref<engine::GameObject> sliderObject;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardAmountText;
    // Shown on gold rewards: gold belongs to one battle.
    engine::Ref<engine::GameObject> goldNote;
    engine::Ref<engine::Image> claimedImage;
    engine::Ref<engine::Image> BGImage;
    glm::vec4 activeColor{1.0f};
    glm::vec4 deactiveColor{0.8f, 0.8f, 0.8f, 1.0f};

    void OnDestroy() override;

    // Shows the mission at `index` of `missions`.
    void SetItem(DailyMissions& missions, std::size_t index);
    void UpdateItem();
    void UpdateItemIfNeeded(const std::string& id);
    void OnMissionProgress(MissionType type);

    bool HasMission() const { return _missions != nullptr; }
    std::size_t index() const { return _index; }

    // The description a mission shows: "Mission Completed" once full, else the text before the
    // amount, the amount (none when 0) and the text after it, translated.
    static std::string Description(const DailyMission& mission, float progress);

private:
    void Claim();

    engine::Ref<DailyMissions> _missions;
    std::size_t _index = 0;
    bool _listening = false;
};
