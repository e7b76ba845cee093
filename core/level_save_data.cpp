#include "core/level_save_data.h"

#include <algorithm>

#include "engine/platform/preference_store.h"

namespace Save {

int LevelSaveData::GetLevel() {
    auto& prefs = engine::Prefs();
    if (!prefs.HasKey(Level)) {
        prefs.SetInt(Level, 1);
        return 1;
    }
    return prefs.GetInt(Level, 1);
}

void LevelSaveData::SetLevel(int level) { engine::Prefs().SetInt(Level, level); }

int LevelSaveData::IncreaseLevel() {
    const int level = GetLevel() + 1;
    SetLevel(level);
    return level;
}

int LevelSaveData::DecreaseLevel() {
    const int level = std::max(GetLevel() - 1, 1);
    SetLevel(level);
    return level;
}

}  // namespace Save
