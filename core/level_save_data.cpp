#include "core/level_save_data.h"

#include <algorithm>
#include <limits>

#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"

namespace Save {

int LevelSaveData::GetLevel() {
    // The settings in force follow the level, and are asked for many times a frame.
    static Game::KeptStoredValue<int> kept(Level);
    return kept.Get([] {
        auto& prefs = engine::Prefs();
        // Level 0 is what the debug entry "go to level 1" leaves; no play stores a negative
        // level.
        const int level =
            Game::StoredValueReader::ReadInt(Level, 1, 0, std::numeric_limits<int>::max());
        // Missing, or unusable and removed by the reader: the first read writes the default.
        if (!prefs.HasKey(Level)) prefs.SetInt(Level, level);
        return level;
    });
}

void LevelSaveData::SetLevel(int level) { engine::Prefs().SetInt(Level, level); }

int LevelSaveData::IncreaseLevel() {
    const int level = Game::StoredValueReader::SaturatingIncrement(GetLevel());
    SetLevel(level);
    return level;
}

int LevelSaveData::DecreaseLevel() {
    const int level = std::max(GetLevel() - 1, 1);
    SetLevel(level);
    return level;
}

}  // namespace Save
