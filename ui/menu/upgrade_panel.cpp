/*
 * Fills the upgrade grid from the records, runs the random roll and reports the state as JSON.
 * Awake makes the items that the roll and the refresh walk. A press goes through SelectUpgrade to
 * the Roll routine, which ends by showing the result card; the card has the level raised, and
 * RefreshLevels then reads it back. _rolling locks the button until the roll ends or OnDisable
 * stops it.
 */
#include "ui/menu/upgrade_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace Casual::Scripts {

void UpgradePanel::Awake() {
    if (engine::Button* button = upgradeButton.Get())
        button->onClick.Subscribe(this, &UpgradePanel::SelectUpgrade);
    if (UpgradeResultPanel* result = upgradeResultPanel.Get()) result->HideStatic();
    engine::Transform* grid = parent.Get();
    if (!upgradeData || !grid || !upgradeItemPrefab) return;
    for (const auto& [type, info] : upgradeData->upgradeInfos) {
        if (UpgradeItem* item = upgradeItemPrefab(*grid)) {
            item->SetItem(info);
            item->HideFocus();
            upgradeItems.emplace_back(item);
        }
    }
}

void UpgradePanel::Start() { RefreshLevels(); }

void UpgradePanel::OnEnable() { RefreshLevels(); }

void UpgradePanel::OnDisable() {
    // The routine stops with the object; what it lit must not stay lit for the next roll.
    engine::StopRoutine(_roll);
    _roll = {};
    // A stopped routine never reaches its own reset; without this line later presses would be
    // ignored.
    _rolling = false;
    for (const auto& item : upgradeItems) {
        if (UpgradeItem* i = item.Get()) i->HideFocus();
    }
}

void UpgradePanel::OnDestroy() {
    if (engine::Button* button = upgradeButton.Get())
        button->onClick.Unsubscribe(this, &UpgradePanel::SelectUpgrade);
}

void UpgradePanel::RefreshLevels() {
    const Save::UpgradeSaveData* levels = upgradeSaveData.Get();
    for (const auto& item : upgradeItems) {
        UpgradeItem* i = item.Get();
        if (!i) continue;
        // Without saved levels each item shows level 0.
        i->ShowLevel(levels ? levels->GetUpgradeSaveItem(i->upgradeInfo.upgradeType) : 0);
    }
}

void UpgradePanel::SelectUpgrade() {
    if (_rolling || upgradeItems.empty()) return;
    _rolling = true;
    _roll = engine::StartRoutine(*this, Roll());
}

// A full roll takes 4.18 s: 16 x 0.17 = 2.72 of picks, 4 x 0.24 = 0.96 of blinking and 0.5 of
// waiting.
engine::Routine UpgradePanel::Roll() {
    const int count = static_cast<int>(upgradeItems.size());
    for (int pass = 1; pass <= kPasses; ++pass) {
        // Range must leave out count itself, as upgradeItems[count] is past the end.
        UpgradeItem* item =
            upgradeItems[static_cast<size_t>(engine::Random::Range(0, count))].Get();
        if (!item) continue;
        item->ShowFocus();
        co_await engine::WaitForSeconds{kPassSeconds};
        if (pass < kPasses) {
            item->HideFocus();
            continue;
        }
        for (int blink = 0; blink < kBlinks; ++blink) {
            co_await engine::WaitForSeconds{kBlinkSeconds};
            item->HideFocus();
            co_await engine::WaitForSeconds{kBlinkSeconds};
            item->ShowFocus();
        }
        co_await engine::WaitForSeconds{kResultDelay};
        // Cleared before Show, so IsRolling is already false when the card raises its events.
        _rolling = false;
        if (UpgradeResultPanel* result = upgradeResultPanel.Get()) result->Show(*item);
        item->HideFocus();
        // Has to follow Show, which is where the level changes.
        RefreshLevels();
    }
    _rolling = false;
}

nlohmann::json UpgradesState(const UpgradePanel* panel, const Save::UpgradeSaveData* levels) {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json records = nlohmann::json::object();
    // The saved levels' own records win over the panel's; with neither, "records" stays an empty
    // object.
    const UpgradeData* data = levels ? levels->upgradeData : (panel ? panel->upgradeData : nullptr);
    if (data) {
        for (const auto& [type, info] : data->upgradeInfos) {
            const int level = levels ? levels->GetUpgradeSaveItem(type) : 0;
            // Keyed by name, so two records must not share one: the later would replace the
            // earlier.
            records[info.name] = {{"type", std::string(UpgradeTypeName(type))},
                                  {"level", level},
                                  {"value", info.ValueAt(level)}};
        }
    }
    out["records"] = records;
    out["rolling"] = panel && panel->IsRolling();
    const UpgradeResultPanel* result = panel ? panel->upgradeResultPanel.Get() : nullptr;
    out["resultShown"] = result && result->gameObject().activeInHierarchy();
    return out;
}

}  // namespace Casual::Scripts
