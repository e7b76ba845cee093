#pragma once
// UpgradePanel: the upgrade sub-screen of the menu: a grid of the upgrade records and the roll
// button. A roll lights sixteen random icons one after another (0.17 s each, game time), blinks
// the last one four times, and after half a second opens the result card on it, which raises
// that upgrade's level. A press while a roll runs is ignored, so every roll raises exactly one
// level; a roll stops, leaving no icon lit, when the sub-screen is disabled (a battle starts).
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "persistence/upgrade_data.h"
#include "persistence/upgrade_save_data.h"
#include "ui/menu/upgrade_item.h"
#include "ui/menu/upgrade_result_panel.h"
#include "ui/widgets/ui_panel.h"

namespace Casual::Scripts {

class UpgradePanel : public UI::UIPanel {
public:
    static constexpr int kPasses = 16;
    static constexpr float kPassSeconds = 0.17f;
    static constexpr int kBlinks = 4;
    static constexpr float kBlinkSeconds = 0.12f;
    static constexpr float kResultDelay = 0.5f;

    engine::Ref<engine::Button> upgradeButton;
    const UpgradeData* upgradeData = nullptr;
    std::vector<engine::Ref<UpgradeItem>> upgradeItems;
    engine::Ref<engine::Transform> parent;
    // Makes one grid item under the given parent.
    std::function<UpgradeItem*(engine::Transform&)> upgradeItemPrefab;
    engine::Ref<UpgradeResultPanel> upgradeResultPanel;
    // The levels the grid shows; wired by the scene.
    engine::Ref<Save::UpgradeSaveData> upgradeSaveData;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The roll button: starts a roll unless one runs.
    void SelectUpgrade();
    bool IsRolling() const { return _rolling; }
    // Every item's level and value from the saved levels.
    void RefreshLevels();

private:
    engine::Routine Roll();

    bool _rolling = false;
    engine::RoutineHandle _roll;
};

// The upgrade screens as their builder hands them back: the sub-screen and the result card (the
// scene wires the levels to both, and the card's reports to the levels and the menu).
struct UpgradeScreen {
    UpgradePanel* panel = nullptr;
    UpgradeResultPanel* result = nullptr;
};

// The sub-screen "UpgradePanel" under `subScreenParent` (stretched, order 3) and the result card
// "upgradeResult" over everything under `overlayParent`. Tappable: upgradeButton, upgradeResult.
UpgradeScreen BuildUpgradePanel(engine::Transform& subScreenParent,
                                engine::Transform& overlayParent, const UpgradeData& data);

// What the state dump shows of the upgrades: each record by name with its kind, level and
// value, whether a roll runs and whether the result is up.
nlohmann::json UpgradesState(const UpgradePanel* panel, const Save::UpgradeSaveData* levels);

}  // namespace Casual::Scripts
