/*
 * Reads typed values from the preference store and replaces unusable ones by a default. The number
 * and flag readers start with Look, which tells a missing key from one that holds text; the string
 * reader asks the store itself. A value that fails its checks goes to Refuse, which logs it,
 * deletes the key and returns the default. A missing key gives the default with no warning and no
 * write.
 */
#include "core/stored_value_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace Game {
namespace {

// A text echoed in a warning is cut: a damaged save may hold megabytes.
std::string Shown(const std::string& text) {
    constexpr std::size_t kShown = 40;
    // A text of exactly 40 bytes is shown whole; from 41 on it is cut and its full size added.
    if (text.size() <= kShown) return "\"" + text + "\"";
    return "\"" + text.substr(0, kShown) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

std::string Shown(double number) {
    std::ostringstream out;
    // With 17 digits two different doubles never print alike, so a value just past a bound does
    // not look equal to it.
    out.precision(17);
    out << number;
    return out.str();
}

// The texts are made here only, when a value is refused: an accepted read, the game's every-frame
// case, builds none.
template <typename T, typename Wanted>
T Refuse(const std::string& key, const std::string& held, const Wanted& wanted,
         const T& defaultValue, const std::string& shownDefault) {
    engine::Log::Warning("preference '", key, "' holds ", held, ", which is not ", wanted(),
                         "; it reads as ", shownDefault);
    // With the key gone, the next read finds it missing and returns the default silently, so one
    // bad value warns once.
    engine::Prefs().DeleteKey(key);
    return defaultValue;
}

// The stored number of a key, or why there is none: missing (nullopt, nothing said) or text.
struct Stored {
    // True with an empty number means that the key holds something other than a number.
    bool present = false;
    std::optional<double> number;
};

Stored Look(const std::string& key) {
    engine::PreferenceStore& prefs = engine::Prefs();
    if (!prefs.HasKey(key)) return {};
    return {true, prefs.GetNumber(key)};
}

// A bound at the limit of the type counts as unset: 0 to the largest int becomes "a whole number
// of at least 0".
std::string RangeText(double min, double max, bool whole) {
    std::string text = whole ? "a whole number" : "a finite number";
    // For float, lowest() is the most negative value; min() would be the smallest positive normal
    // one.
    const bool lowSet =
        whole ? min > std::numeric_limits<int>::min() : min > std::numeric_limits<float>::lowest();
    const bool highSet =
        whole ? max < std::numeric_limits<int>::max() : max < std::numeric_limits<float>::max();
    if (lowSet && highSet) return text + " from " + Shown(min) + " to " + Shown(max);
    if (lowSet) return text + " of at least " + Shown(min);
    if (highSet) return text + " of at most " + Shown(max);
    return whole ? text + " in the int range" : text + " in the float range";
}

}  // namespace

int StoredValueReader::ReadInt(const std::string& key, int defaultValue, int min, int max) {
    const Stored s = Look(key);
    if (!s.present) return defaultValue;
    const auto wanted = [&] { return RangeText(min, max, true); };
    if (!s.number) {
        return Refuse(key, Shown(engine::Prefs().GetString(key, "")), wanted, defaultValue,
                      std::to_string(defaultValue));
    }
    const double n = *s.number;
    // Every int is exact as a double, so the bounds compare exactly. The check must precede the
    // cast, which is undefined outside the int range; 3.0 passes and 3.5 does not.
    if (!std::isfinite(n) || std::floor(n) != n || n < min || n > max) {
        return Refuse(key, Shown(n), wanted, defaultValue, std::to_string(defaultValue));
    }
    return static_cast<int>(n);
}

float StoredValueReader::ReadFloat(const std::string& key, float defaultValue, float min,
                                   float max) {
    const Stored s = Look(key);
    if (!s.present) return defaultValue;
    const auto wanted = [&] { return RangeText(min, max, false); };
    if (!s.number) {
        return Refuse(key, Shown(engine::Prefs().GetString(key, "")), wanted, defaultValue,
                      Shown(defaultValue));
    }
    const double n = *s.number;
    // Compared as a double, before narrowing could round a value just outside the range onto its
    // bound.
    if (!std::isfinite(n) || n < min || n > max) {
        return Refuse(key, Shown(n), wanted, defaultValue, Shown(defaultValue));
    }
    return static_cast<float>(n);
}

float StoredValueReader::ReadCount(const std::string& key, float defaultValue, float most) {
    // A caller's limit above kMaxCount is lowered to it, and a negative one becomes 0, which
    // leaves 0 as the one accepted count.
    most = std::clamp(most, 0.0f, kMaxCount);
    const Stored s = Look(key);
    if (!s.present) return defaultValue;
    const auto wanted = [&] { return "a count (a whole number from 0 to " + Shown(most) + ")"; };
    if (!s.number) {
        return Refuse(key, Shown(engine::Prefs().GetString(key, "")), wanted, defaultValue,
                      Shown(defaultValue));
    }
    const double n = *s.number;
    if (!std::isfinite(n) || std::floor(n) != n || n < 0.0 || n > most) {
        return Refuse(key, Shown(n), wanted, defaultValue, Shown(defaultValue));
    }
    return static_cast<float>(n);
}

bool StoredValueReader::ReadFlag(const std::string& key, bool defaultValue) {
    const Stored s = Look(key);
    if (!s.present) return defaultValue;
    const auto flagText = [] { return std::string("a flag (1 or 0)"); };
    const std::string shownDefault = defaultValue ? "on" : "off";
    if (!s.number) {
        return Refuse(key, Shown(engine::Prefs().GetString(key, "")), flagText, defaultValue,
                      shownDefault);
    }
    const double n = *s.number;
    if (!std::isfinite(n) || std::floor(n) != n) {
        return Refuse(key, Shown(n), flagText, defaultValue, shownDefault);
    }
    // A stored 2 passes the checks above and reads as false without a warning, while 0.5 is
    // refused.
    return n == 1.0;
}

std::string StoredValueReader::ReadString(const std::string& key, const std::string& defaultValue,
                                          std::size_t maxBytes) {
    engine::PreferenceStore& prefs = engine::Prefs();
    if (!prefs.HasKey(key)) return defaultValue;
    const auto wanted = [&] { return "a text of at most " + std::to_string(maxBytes) + " bytes"; };
    // A number under a text key is refused, not turned into text.
    if (auto number = prefs.GetNumber(key)) {
        return Refuse(key, Shown(*number), wanted, defaultValue, Shown(defaultValue));
    }
    std::string text = prefs.GetString(key, defaultValue);
    if (text.size() > maxBytes) {
        return Refuse(key, Shown(text), wanted, defaultValue, Shown(defaultValue));
    }
    return text;
}

int StoredValueReader::SaturatingIncrement(int value) {
    // Tested before adding, because signed overflow is undefined.
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}

float StoredValueReader::SaturatingIncrement(float count) {
    // From 16777216 on, adding 1 to a float can round back to the same value, so the count stops
    // there; 16777215 still steps up to it.
    return count >= kMaxCount ? kMaxCount : count + 1.0f;
}

}  // namespace Game
