#include "persistence/upgrade_save_data.h"

namespace Save {

std::vector<FieldInfo> UpgradeSaveData::Fields() {
    return {Field("upgradeSaveDataItems", upgradeSaveDataItems),
            Field("upgradeData", upgradeData, NotSaved{}),
            Field("upgradePanel", upgradePanel, NotSaved{})};
}

int UpgradeSaveData::GetUpgradeSaveItem(int upgradeType) const {
    if (upgradeType < 0 || upgradeType >= static_cast<int>(upgradeSaveDataItems.size())) {
        return 0;
    }
    return upgradeSaveDataItems[static_cast<size_t>(upgradeType)];
}

void UpgradeSaveData::UpgradeSave(int upgradeType) {
    if (upgradeType < 0) {
        return;
    }
    if (upgradeType >= static_cast<int>(upgradeSaveDataItems.size())) {
        upgradeSaveDataItems.resize(static_cast<size_t>(upgradeType) + 1, 0);
    }
    ++upgradeSaveDataItems[static_cast<size_t>(upgradeType)];
    Save();
}

}  // namespace Save
