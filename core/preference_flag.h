#pragma once
// The flag encoding of the preference store (1 true, 0 false; any other stored int reads false)
// and the keys the state machine itself reads. The persistence layer's key table names the same
// constants.
#include <string>

#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"

namespace Game {

namespace CoreKeys {
inline constexpr const char* IsVibrationEnabled = "IsVibrationEnabled";
inline constexpr const char* IsAudioEnabled = "IsAudioEnabled";
inline constexpr const char* Level = "Level";
}  // namespace CoreKeys

inline bool ReadFlag(const std::string& key, bool defaultValue) {
    return StoredValueReader::ReadFlag(key, defaultValue);
}

inline void WriteFlag(const std::string& key, bool value) {
    engine::Prefs().SetInt(key, value ? 1 : 0);
}

}  // namespace Game
