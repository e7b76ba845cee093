#pragma once
// StoredValueReader: the one way the game reads a number or a text from the preference store.
// A stored value must have the key's type and lie in the range the game can have written (whole
// where the game counts); anything else (a hand-edited file, a damaged save) reads as the key's
// default, with one warning naming the key, and the bad value is removed so that it cannot
// poison a later write. Every key of the key table, and every key a feature adds, reads here.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/platform/preference_store.h"

namespace Game {

class StoredValueReader {
public:
    // Counts are whole numbers from 0 that a float holds exactly; a count at the top stays there.
    static constexpr float kMaxCount = 16777216.0f;

    // A whole number in [min, max].
    static int ReadInt(const std::string& key, int defaultValue,
                       int min = std::numeric_limits<int>::min(),
                       int max = std::numeric_limits<int>::max());
    // A finite number in [min, max].
    static float ReadFloat(const std::string& key, float defaultValue,
                           float min = std::numeric_limits<float>::lowest(),
                           float max = std::numeric_limits<float>::max());
    // A purchase or progress count: whole, in [0, most] (most at most kMaxCount).
    static float ReadCount(const std::string& key, float defaultValue = 0.0f,
                           float most = kMaxCount);
    // 1 reads true and any other whole number false; what is no whole number is the default.
    static bool ReadFlag(const std::string& key, bool defaultValue);
    // Text of at most maxBytes bytes.
    static std::string ReadString(const std::string& key, const std::string& defaultValue,
                                  std::size_t maxBytes);

    // The next value of a count or a level that must never overflow.
    static int SaturatingIncrement(int value);
    static float SaturatingIncrement(float count);
};

// A value of one key asked for every frame or on every event (the gold, the level, a mission's
// progress on each gold earned), read through the checked reader once and kept until a write of
// that key (engine::PrefsKeyStamp: a set, its removal, a removal of all keys, another store
// installed as after an import); the other keys' writes in between cost nothing.
template <typename T>
class KeptStoredValue {
public:
    explicit KeptStoredValue(const std::string& key) : _stamp(&engine::PrefsKeyStamp(key)) {}

    template <typename Read>
    T Get(const Read& read) {
        if (!_value || _seen != *_stamp) {
            _value = read();
            // After the read: a refused value is removed, and that write is the read's own.
            _seen = *_stamp;
        }
        return *_value;
    }

private:
    const std::uint64_t* _stamp;
    std::optional<T> _value;
    std::uint64_t _seen = 0;
};

}  // namespace Game
