#pragma once
// The clock arithmetic shared by the menu's timed rewards: seconds between two local dates, the
// whole seconds left of a waiting time, the countdown text, the reward's coin count, and the check
// that keeps a stored date sane (a text that does not parse, or a date more than a year ahead of
// the clock, is taken as now and rewritten, with a warning; a clock set back by days keeps its
// longer countdown).
#include <string>

#include "engine/platform/clock.h"

namespace Retention {

// A stored date further ahead of the clock than this is damage, not a clock set back.
inline constexpr double kMaxSecondsAhead = 366.0 * 24.0 * 3600.0;

// Fractional seconds from `from` to `to` (negative when `to` is earlier).
double SecondsBetween(engine::LocalDateTime from, engine::LocalDateTime to);

// (period - elapsed) truncated towards zero, held inside the int range.
int RemainingSeconds(double period, double elapsed);

// "2h 3m" from an hour up, "59m 59s" below; a negative count reads as 0m 0s.
std::string CountdownText(int seconds);

// How many coins fly for a reward of `amount`: amount / 3, at least 5 and at most 30.
int RewardCoinCount(int amount);

// `stored` when it lies at most a year ahead of `now`; otherwise `now`, written back through
// `write`, with a warning naming `key`.
engine::LocalDateTime SaneStoredDate(const char* key, engine::LocalDateTime stored,
                                     engine::LocalDateTime now,
                                     void (*write)(engine::LocalDateTime));

}  // namespace Retention
