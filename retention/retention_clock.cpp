/*
 * Works out waiting times, their texts and coin counts for timed rewards, and replaces stored
 * dates that lie too far ahead. The functions keep no state; the caller passes in the clock's
 * time.
 */
#include "retention/retention_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace Retention {

double SecondsBetween(engine::LocalDateTime from, engine::LocalDateTime to) {
    return std::chrono::duration<double>(to - from).count();
}

int RemainingSeconds(double period, double elapsed) {
    // A period of 10 with 3.5 elapsed leaves 6.5, which becomes 6.
    const double left = std::trunc(period - elapsed);
    // Casting a NaN or an infinity to int is undefined, so both give 0; the clamp below does the
    // same job for large finite values.
    if (!std::isfinite(left)) return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp(left, kMin, kMax));
}

std::string CountdownText(int seconds) {
    const int r = std::max(seconds, 0);
    // 3725 seconds read "1h 2m", with the last 5 dropped.
    if (r >= 3600) {
        return std::to_string(r / 3600) + "h " + std::to_string((r / 60) % 60) + "m";
    }
    return std::to_string(r / 60) + "m " + std::to_string(r % 60) + "s";
}

// The division drops the remainder: 10 gives 3 and is raised to 5, 50 gives 16, and 100 gives 33
// and is cut to 30.
int RewardCoinCount(int amount) { return std::clamp(amount / 3, 5, 30); }

engine::LocalDateTime SaneStoredDate(const char* key, engine::LocalDateTime stored,
                                     engine::LocalDateTime now,
                                     void (*write)(engine::LocalDateTime)) {
    // Only dates ahead of the clock are limited; a past date is returned however old it is.
    if (SecondsBetween(now, stored) <= kMaxSecondsAhead) return stored;
    engine::Log::Warning("preference '", key, "' holds ", engine::FormatIsoDateTime(stored),
                         ", more than a year after the clock's ", engine::FormatIsoDateTime(now),
                         "; it starts again from now");
    // With a null write the caller still gets now, but the stored date stays as it was.
    if (write) write(now);
    return now;
}

}  // namespace Retention
