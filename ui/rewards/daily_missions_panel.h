#pragma once
// DailyMissionsPanel: the daily missions pop-up over the menu and its round button on the main
// menu (opening and closing as every PopupPanel does). On every main-menu tick it lets the missions
// reset when their period is over and writes the countdown on the pop-up and the button; the
// button's badge shows while a mission or the main reward can be claimed. The rows come from the
// row template, one per mission in list order, and follow the missions' events.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "retention/daily_missions.h"
#include "ui/menu/main_menu.h"
#include "ui/rewards/daily_mission_item.h"
#include "ui/widgets/popup_panel.h"

namespace UI {

class DailyMissionsPanel : public PopupPanel {
public:
    // Wired by the main scene.
    engine::Ref<DailyMissions> missions;
    engine::Ref<MainMenu> mainMenu;

    // What is on the pop-up.
    engine::Ref<engine::Transform> contentParent;
    std::function<DailyMissionItem*(engine::Transform&, std::size_t)> dailyMissionItemPrefab;
    engine::Ref<engine::Text> timeRemainingText;
    engine::Ref<engine::Button> mainRewardClaimButton;
    engine::Ref<engine::Image> mainRewardSlider;
    engine::Ref<engine::Image> mainRewardImage;
    engine::Ref<engine::GameObject> mainRewardClaimedImage;
    engine::Ref<engine::Image> mainRewardBG;
    engine::Ref<engine::Text> mainRewardAmountText;
    engine::Ref<engine::GameObject> mainRewardGoldNote;
    glm::vec4 mainRewardActiveColor{1.0f};
    glm::vec4 mainRewardDeactiveColor{0.8f, 0.8f, 0.8f, 1.0f};

    void Awake() override;
    void OnDestroy() override;

    const std::vector<engine::Ref<DailyMissionItem>>& items() const { return _missionItems; }

    // The main-menu tick.
    void UpdateMissions();
    void SetMainReward();

private:
    void CreateMissions();
    void ClaimMainReward();
    void RefreshAll();
    void OnDataUpdated(const std::string& id);
    void OnProgress(MissionType type);
    void RefreshBadge() const;

    std::vector<engine::Ref<DailyMissionItem>> _missionItems;
};

}  // namespace UI

namespace UI {

// The round button on the main menu's left column (under the top bar), with the panel on it.
DailyMissionsPanel& BuildDailyMissionsButton(engine::Transform& mainMenu);
// The pop-up on the menu's overlay, handed to the panel: rows come from its template on Awake.
void BuildDailyMissionsPopup(engine::Transform& overlay, DailyMissionsPanel& panel);

}  // namespace UI
