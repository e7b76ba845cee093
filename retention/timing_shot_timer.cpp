/*
 * Works out how long the timing shot stays locked from one stored date and a wait given in hours.
 * SecondsLeft gets the date from LastPlayed, and NextAvailable builds on SecondsLeft, so even
 * asking for the time left can delete or rewrite the stored date. The caller passes in the current
 * time, and MarkPlayed stores it as the text that LastPlayed parses.
 */
#include "retention/timing_shot_timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/stored_value_reader.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "retention/retention_clock.h"

namespace Retention {

namespace {

double WaitSeconds(const MiniGameData& data) {
    return static_cast<double>(data.waitHours) * 3600.0;
}

}  // namespace

std::optional<engine::LocalDateTime> TimingShotTimer::LastPlayed(engine::LocalDateTime now) {
    if (!engine::Prefs().HasKey(kLastPlayedKey)) return std::nullopt;
    const std::string text = Game::StoredValueReader::ReadString(kLastPlayedKey, "", 64);
    const std::optional<engine::LocalDateTime> stored = engine::ParseDateTime(text);
    if (!stored) {
        engine::Log::Warning("preference '", kLastPlayedKey, "' holds \"", text,
                             "\", which is not a date; the timing shot is available");
        // With the key gone, the next call returns at the first check instead of warning again.
        engine::Prefs().DeleteKey(kLastPlayedKey);
        return std::nullopt;
    }
    const double ahead = SecondsBetween(now, *stored);
    // Tested before the smaller lead below, which a date this far ahead would also match.
    if (ahead > kMaxSecondsAhead) {
        engine::Log::Warning("preference '", kLastPlayedKey, "' holds ",
                             engine::FormatIsoDateTime(*stored),
                             ", more than a year after the clock; the timing shot is available");
        engine::Prefs().DeleteKey(kLastPlayedKey);
        return std::nullopt;
    }
    if (ahead > 0.0) {
        engine::Log::Warning("preference '", kLastPlayedKey, "' holds ",
                             engine::FormatIsoDateTime(*stored), ", after the clock's ",
                             engine::FormatIsoDateTime(now),
                             "; the timing shot's wait starts again from now");
        // Storing now lets the wait run down from here; otherwise each call would find the date
        // still ahead and restart the wait.
        MarkPlayed(now);
        return now;
    }
    return stored;
}

int TimingShotTimer::SecondsLeft(const MiniGameData& data, engine::LocalDateTime now) {
    const std::optional<engine::LocalDateTime> last = LastPlayed(now);
    if (!last) return 0;
    const double wait = WaitSeconds(data);
    // Rounded up so that a remaining fraction of a second still counts as locked. A 4-hour wait
    // begun 1.5 hours ago leaves 14400 - 5400 = 9000.
    const double left = std::ceil(wait - SecondsBetween(*last, now));
    return static_cast<int>(std::clamp(left, 0.0, std::ceil(wait)));
}

std::optional<engine::LocalDateTime> TimingShotTimer::NextAvailable(const MiniGameData& data,
                                                                    engine::LocalDateTime now) {
    const int left = SecondsLeft(data, now);
    if (left <= 0) return std::nullopt;
    return now + std::chrono::seconds(left);
}

void TimingShotTimer::MarkPlayed(engine::LocalDateTime now) {
    engine::Prefs().SetString(kLastPlayedKey, engine::FormatDateTime(now));
}

}  // namespace Retention
