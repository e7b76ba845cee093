#pragma once
// FactorySaveData: a saveable component with no fields; nothing in the game uses it yet.
#include "persistence/save_data.h"

namespace Save {

class FactorySaveData : public SaveData {
public:
    std::vector<FieldInfo> Fields() override { return {}; }
};

}  // namespace Save
