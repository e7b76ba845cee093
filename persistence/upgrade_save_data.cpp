/*
 * Holds one integer level per upgrade type and raises it when the panel's event fires. Awake runs
 * the base class, repairs and pads the list, then subscribes; OnDestroy undoes this in reverse.
 * Reads outside the list give 0 while UpgradeSave grows the list on demand, so neither needs the
 * table to be wired.
 */
#include "persistence/upgrade_save_data.h"

#include <limits>

#include "engine/core/log.h"

namespace Save {

std::vector<FieldInfo> UpgradeSaveData::Fields() {
    return {Field("upgradeSaveDataItems", upgradeSaveDataItems),
            Field("upgradeData", upgradeData, NotSaved{}),
            Field("upgradePanel", upgradePanel, NotSaved{}),
            Field("upgradePanelOwner", upgradePanelOwner, NotSaved{})};
}

void UpgradeSaveData::Awake() {
    SaveData::Awake();
    CheckSave();
    // An empty owner reference in OnDestroy could mean never set or already destroyed; this flag
    // tells the two apart. Only a wired owner that has gone skips the unsubscribe, because
    // upgradePanel then no longer points at a live event.
    _ownerWired = static_cast<bool>(upgradePanelOwner);
    if (upgradePanel) upgradePanel->Subscribe(this, &UpgradeSaveData::UpgradeSave);
}

void UpgradeSaveData::OnDestroy() {
    if (upgradePanel && (!_ownerWired || upgradePanelOwner))
        upgradePanel->Unsubscribe(this, &UpgradeSaveData::UpgradeSave);
    SaveData::OnDestroy();
}

void UpgradeSaveData::CheckSave() {
    for (size_t i = 0; i < upgradeSaveDataItems.size(); ++i) {
        if (upgradeSaveDataItems[i] < 0) {
            engine::Log::Warning("stored upgrade level ", i, " is ", upgradeSaveDataItems[i],
                                 "; it reads as 0");
            upgradeSaveDataItems[i] = 0;
        }
    }
    if (!upgradeData) return;
    while (upgradeSaveDataItems.size() < upgradeData->upgradeInfos.size()) {
        upgradeSaveDataItems.push_back(0);
    }
}

int UpgradeSaveData::GetUpgradeSaveItem(UpgradeType upgradeType) const {
    const int index = static_cast<int>(upgradeType);
    if (index < 0 || index >= static_cast<int>(upgradeSaveDataItems.size())) return 0;
    const int level = upgradeSaveDataItems[static_cast<size_t>(index)];
    return level < 0 ? 0 : level;
}

float UpgradeSaveData::GetCurrentValueOfUpgradeSaveItem(UpgradeType upgradeType) const {
    const UpgradeInfo* info = upgradeData ? upgradeData->Find(upgradeType) : nullptr;
    return info ? info->ValueAt(GetUpgradeSaveItem(upgradeType)) : 0.0f;
}

void UpgradeSaveData::UpgradeSave(UpgradeType upgradeType) {
    const int index = static_cast<int>(upgradeType);
    if (index < 0 || index >= kUpgradeTypeCount) return;
    // Index 3 on a list of two levels grows it to four, with zeros at 2 and 3.
    if (index >= static_cast<int>(upgradeSaveDataItems.size())) {
        upgradeSaveDataItems.resize(static_cast<size_t>(index) + 1, 0);
    }
    int& level = upgradeSaveDataItems[static_cast<size_t>(index)];
    if (level < 0) level = 0;
    // Tested before the increment, since overflowing a signed int is undefined behaviour.
    if (level < std::numeric_limits<int>::max()) ++level;
    Save();
}

}  // namespace Save
