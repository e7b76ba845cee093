/*
 * Works out where the wheel stops and how long the next free spin is away. LastSpin is the one
 * function here that reads or writes the save; its date feeds SecondsLeft, whose result
 * CountdownAt turns into a ready flag or a text. The others depend on their arguments alone.
 */
#include "retention/wheel_of_fortune.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/stored_value_reader.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"

namespace Retention {
namespace {

// Truncation towards zero that stays defined for any double.
long long Whole(double value) {
    // Casting a double beyond the range of long long is undefined, so the value is first clamped
    // to a bound well inside it.
    constexpr double kLimit = 9.0e15;
    return static_cast<long long>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

int WheelOfFortune::SectorAt(const std::vector<int>& angles, float resultAngle) {
    const float x = std::fmod(resultAngle, 360.0f);
    // Searching down from the last start finds the highest one below x. With starts 0, 72 and 144,
    // an end angle of 1152 leaves 72, which is not above 72, so sector 0 wins. An x of exactly 0
    // matches no start and also gives sector 0.
    for (size_t i = angles.size(); i-- > 0;) {
        if (x > static_cast<float>(angles[i])) return static_cast<int>(i);
    }
    return 0;
}

int WheelOfFortune::CoinCount(int amount) { return std::clamp(amount / 3, 5, 30); }

float WheelOfFortune::PeriodSeconds(glm::vec3 freeSpinTime) {
    return freeSpinTime.z + (freeSpinTime.x * 3600.0f + freeSpinTime.y * 60.0f);
}

WheelOfFortune::Countdown WheelOfFortune::CountdownAt(double left) {
    // The negated test also makes NaN count as ready.
    if (!(left > 1.0)) return {true, ""};
    const double h = left / 3600.0;
    // 7384 seconds give h = 2.05 and a rest of 184, so m is 3.07 and the text "2h 3m".
    const double rest = std::fmod(left, 3600.0);
    const double m = rest / 60.0;
    const double s = std::fmod(rest, 60.0);
    if (h >= 1.0) return {false, std::to_string(Whole(h)) + "h " + std::to_string(Whole(m)) + "m"};
    return {false, std::to_string(Whole(m)) + "m " + std::to_string(Whole(s)) + "s"};
}

double WheelOfFortune::SecondsLeft(glm::vec3 freeSpinTime, engine::LocalDateTime lastSpin,
                                   engine::LocalDateTime now) {
    // Once the period has passed the result is negative, which CountdownAt takes as ready.
    const double since = std::chrono::duration<double>(now - lastSpin).count();
    return static_cast<double>(PeriodSeconds(freeSpinTime)) - since;
}

float WheelOfFortune::Normalised(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360 in single precision, which lies
    // outside the range.
    return d >= 360.0f ? 0.0f : d;
}

engine::LocalDateTime WheelOfFortune::LastSpin(engine::LocalDateTime now) {
    const char* key = PlayerPrefKeys::LastWheelRewardDate;
    if (engine::Prefs().HasKey(key)) {
        const std::string text = Game::StoredValueReader::ReadString(key, "", 64);
        if (engine::Prefs().HasKey(key) && !engine::ParseDateTime(text)) {
            engine::Log::Warning("preference '", key, "' holds \"", text,
                                 "\", which is not a date; the wheel counts from now");
            PlayerPrefKeys::SetLastWheelRewardDate(now);
        }
    }
    const engine::LocalDateTime stored = PlayerPrefKeys::GetLastWheelRewardDate();
    if (stored - now > std::chrono::days(kMaxDaysAhead)) {
        engine::Log::Warning("preference '", key, "' lies more than ", kMaxDaysAhead,
                             " days ahead of the clock (", engine::FormatIsoDateTime(stored),
                             "); the wheel counts from now");
        PlayerPrefKeys::SetLastWheelRewardDate(now);
        return PlayerPrefKeys::GetLastWheelRewardDate();
    }
    return stored;
}

}  // namespace Retention
