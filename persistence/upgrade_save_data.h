#pragma once
// UpgradeSaveData: the upgrade roulette's progress, one level per upgrade type (indexed by the
// type's number). Only the levels are saved; the table and the result panel's report are scene
// wiring. The scene names its object "UpgradeSaveData", so the levels live under the key
// "UpgradeSaveDataupgradeSaveDataItems".
#include <vector>

#include "engine/core/object.h"
#include "engine/events/event.h"
#include "persistence/save_data.h"
#include "persistence/upgrade_data.h"

namespace Save {

class UpgradeSaveData : public SaveData {
public:
    static constexpr const char* kObjectName = "UpgradeSaveData";

    std::vector<int> upgradeSaveDataItems;
    const UpgradeData* upgradeData = nullptr;  // NotSaved
    // NotSaved: the result panel's OnItemUpgraded; every report raises that level by one.
    engine::Event<UpgradeType>* upgradePanel = nullptr;
    // The component that owns upgradePanel, when one does: once it is gone there is nothing to
    // leave.
    engine::Ref<engine::Component> upgradePanelOwner;

    std::vector<FieldInfo> Fields() override;

    void Awake() override;
    void OnDestroy() override;

    // 0 for a type that has no level yet.
    int GetUpgradeSaveItem(UpgradeType upgradeType) const;
    // The record's value at the saved level; 0 without a record.
    float GetCurrentValueOfUpgradeSaveItem(UpgradeType upgradeType) const;
    // One level up (a level at the int's top stays there), then saved at once.
    void UpgradeSave(UpgradeType upgradeType);
    // A level per record: appends zeros up to the table's count, never shortens; a stored level
    // below 0 reads as 0 (with a warning). Saved with the next UpgradeSave.
    void CheckSave();

private:
    bool _ownerWired = false;
};

}  // namespace Save
