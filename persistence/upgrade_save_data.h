#pragma once
// UpgradeSaveData: the upgrade roulette's progress, one level per upgrade type (indexed by the
// type's number). Only the levels are saved; the table and the result panel are scene wiring.
#include <vector>

#include "persistence/save_data.h"

struct UpgradeData;
class UpgradeResultPanel;

namespace Save {

class UpgradeSaveData : public SaveData {
public:
    std::vector<int> upgradeSaveDataItems;
    const UpgradeData* upgradeData = nullptr;      // NotSaved
    engine::Ref<UpgradeResultPanel> upgradePanel;  // NotSaved

    std::vector<FieldInfo> Fields() override;

    // 0 for a type that has no level yet.
    int GetUpgradeSaveItem(int upgradeType) const;
    // One level up, then saved at once.
    void UpgradeSave(int upgradeType);
};

}  // namespace Save
