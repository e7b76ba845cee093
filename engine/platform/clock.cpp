/*
 * Converts local times to and from calendar fields and two fixed 19-character text forms, and
 * supplies the clock the game reads. Both parsers check shape first and ranges second, and both
 * formatters clamp before splitting a time into fields, so what is written can be parsed back. The
 * system clock also builds its time from fields, while the fake one computes it from a start and
 * accumulated scaled seconds. Values carry no time zone, so a difference between two of them
 * ignores any daylight-saving change.
 */
#include "engine/platform/clock.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"
#include "engine/platform/asset_json.h"

namespace engine {
namespace {
using namespace std::chrono;

// Built on first use, so it is ready even for a static object that asks for the time while being
// constructed.
std::unique_ptr<Clock>& ClockSlot() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}

// Reads `count` digits at `pos`; false when any of them is not a digit.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
    // The caller must make sure that pos + count lies within the text; ReadFields does so by
    // checking the length first. On failure out may hold the digits read so far.
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Fields give the zero-based offset of their first digit. In kIso the day starts at 8, the 'T' is
// expected at 10 and the hour starts at 11.
struct Layout {
    size_t year, month, day, hour, minute, second;
    std::string_view separators;  // the character expected at each of `separatorAt`
    size_t separatorAt[5];
};

// "MM/dd/yyyy HH:mm:ss"
constexpr Layout kInvariant{6, 0, 3, 11, 14, 17, "// ::", {2, 5, 10, 13, 16}};
// "yyyy-MM-ddTHH:mm:ss"
constexpr Layout kIso{0, 5, 8, 11, 14, 17, "--T::", {4, 7, 10, 13, 16}};
constexpr size_t kLength = 19;

// Empty string when the text has the layout's shape; otherwise what is wrong.
std::string ReadFields(std::string_view text, const Layout& layout, DateTimeFields& fields) {
    // Must come first: every offset used below is in range only for a text of exactly this length.
    if (text.size() != kLength)
        return "expected 19 characters, found " + std::to_string(text.size());
    for (size_t i = 0; i < 5; ++i) {
        // Positions in the message count from 1, so an ISO text with a slash after the year gets
        // "expected '-' at position 5", for offset 4.
        if (text[layout.separatorAt[i]] != layout.separators[i]) {
            char message[64];
            std::snprintf(message, sizeof message, "expected '%c' at position %zu",
                          layout.separators[i], layout.separatorAt[i] + 1);
            return message;
        }
    }
    if (!ReadDigits(text, layout.year, 4, fields.year) ||
        !ReadDigits(text, layout.month, 2, fields.month) ||
        !ReadDigits(text, layout.day, 2, fields.day) ||
        !ReadDigits(text, layout.hour, 2, fields.hour) ||
        !ReadDigits(text, layout.minute, 2, fields.minute) ||
        !ReadDigits(text, layout.second, 2, fields.second)) {
        return "expected digits in every date and time field";
    }
    fields.microsecond = 0;
    return {};
}

// Expects fields that were read as digits and then refused. They cannot be negative, so time
// fields need only an upper check, and once all else is in range the day must be at fault, as in
// April 31.
std::string RangeError(const DateTimeFields& f) {
    if (f.year < 1) return "year 0 is out of range (0001-9999)";
    if (f.month < 1 || f.month > 12)
        return "month " + std::to_string(f.month) + " is out of range (1-12)";
    if (f.hour > 23) return "hour " + std::to_string(f.hour) + " is out of range (0-23)";
    if (f.minute > 59) return "minute " + std::to_string(f.minute) + " is out of range (0-59)";
    if (f.second > 59) return "second " + std::to_string(f.second) + " is out of range (0-59)";
    return "day " + std::to_string(f.day) + " does not exist in that month";
}
}  // namespace

std::optional<LocalDateTime> MakeLocalDateTime(const DateTimeFields& f) {
    // Checked as plain integers before the chrono types are built, because those hold only small
    // values and an out-of-range int might otherwise turn into a valid month or day.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31) return std::nullopt;
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 ||
        f.second > 59 || f.microsecond < 0 || f.microsecond > 999999) {
        return std::nullopt;
    }
    year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)},
                        day{static_cast<unsigned>(f.day)}};
    // Catches days that pass 1 to 31 but are missing from that month, such as February 29 in 2025.
    // Year 0 passes, so the parsers test for it themselves.
    if (!date.ok()) return std::nullopt;
    return LocalDateTime{local_days{date}} + hours{f.hour} + minutes{f.minute} + seconds{f.second} +
           microseconds{f.microsecond};
}

DateTimeFields ToFields(LocalDateTime time) {
    // floor, not truncation: a time before 1970 still drops its fraction downwards.
    auto dayStart = floor<days>(time);
    year_month_day date{dayStart};
    // Because the day was floored, the rest is never negative. One microsecond before 1970 gives
    // 1969-12-31 and 23:59:59.999999.
    hh_mm_ss<microseconds> clock{time - dayStart};
    DateTimeFields f;
    f.year = static_cast<int>(date.year());
    f.month = static_cast<int>(static_cast<unsigned>(date.month()));
    f.day = static_cast<int>(static_cast<unsigned>(date.day()));
    f.hour = static_cast<int>(clock.hours().count());
    f.minute = static_cast<int>(clock.minutes().count());
    f.second = static_cast<int>(clock.seconds().count());
    f.microsecond = static_cast<int>(clock.subseconds().count());
    return f;
}

LocalDateTime ClampToTextRange(LocalDateTime time) {
    const LocalDateTime earliest = local_days{year{1} / January / 1};
    const LocalDateTime latest =
        local_days{year{9999} / December / 31} + hours{23} + minutes{59} + seconds{59};
    return std::clamp(time, earliest, latest);
}

std::string FormatDateTime(LocalDateTime time) {
    // Clamping keeps the year at four digits, so the result has exactly the 19 characters the
    // parser demands. The microseconds are left out of the format, which is what truncates them.
    DateTimeFields f = ToFields(ClampToTextRange(time));
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", f.month, f.day, f.year,
                  f.hour, f.minute, f.second);
    return text;
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
    DateTimeFields fields;
    if (!ReadFields(text, kInvariant, fields).empty()) return std::nullopt;
    if (fields.year < 1) return std::nullopt;
    return MakeLocalDateTime(fields);
}

std::string FormatIsoDateTime(LocalDateTime time) {
    DateTimeFields f = ToFields(ClampToTextRange(time));
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return text;
}

IsoParseResult ParseIsoDateTime(std::string_view text) {
    // Cut and on one line: a flag or a stored text may hold anything.
    const std::string shown = "\"" + CutForMessage(text) + "\"";
    DateTimeFields fields;
    std::string shape = ReadFields(text, kIso, fields);
    if (!shape.empty()) {
        return {std::nullopt,
                shown + " is not a local date and time like 2026-06-01T10:00:00 (" + shape + ")"};
    }
    std::optional<LocalDateTime> value;
    // Year 0 leaves the value empty, so it takes the same path as other range errors. A month of
    // 13 is likewise reported as "month 13 is out of range (1-12)".
    if (fields.year >= 1) value = MakeLocalDateTime(fields);
    if (!value) return {std::nullopt, shown + ": " + RangeError(fields)};
    return {value, {}};
}

LocalDateTime SystemClock::Now() {
    auto now = system_clock::now();
    std::time_t whole = system_clock::to_time_t(now);
    // to_time_t may round; take the fraction from what is left after the whole seconds.
    auto fraction = duration_cast<microseconds>(now - system_clock::from_time_t(whole));
    // If 10.7 s was rounded up to 11, the fraction is -0.3 s; stepping back gives 10 and 0.7 s,
    // within the range MakeLocalDateTime accepts.
    if (fraction.count() < 0) {
        --whole;
        fraction += seconds{1};
    }
    std::tm local{};
    localtime_r(&whole, &local);
    DateTimeFields f;
    // The C structure counts years from 1900 and months from 0.
    f.year = local.tm_year + 1900;
    f.month = local.tm_mon + 1;
    f.day = local.tm_mday;
    f.hour = local.tm_hour;
    f.minute = local.tm_min;
    f.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    f.microsecond = static_cast<int>(fraction.count());
    // Should the fields be refused, the result is the zero of LocalDateTime, midnight on
    // 1970-01-01.
    return MakeLocalDateTime(f).value_or(LocalDateTime{});
}

// A refused speed leaves the member's default of 1.0 in place.
FakeClock::FakeClock(LocalDateTime start, double speed) : _start(start) { SetSpeed(speed); }

LocalDateTime FakeClock::Now() {
    // Past the year 9999 the clock stands still; the cast below could not hold the distance.
    const LocalDateTime latest = ClampToTextRange(LocalDateTime::max());
    // Seconds left before the end of the range. Both ends are clamped, so the subtraction cannot
    // overflow, and a start beyond the range leaves no room and yields latest at once.
    const double room = duration<double>(latest - ClampToTextRange(_start)).count();
    if (_elapsedSeconds >= room) return latest;
    return ClampToTextRange(_start +
                            duration_cast<microseconds>(duration<double>(_elapsedSeconds)));
}

void FakeClock::Advance(double realSeconds) {
    // One NaN or infinity would spoil the running sum for good, and a negative step would turn the
    // date back.
    if (!std::isfinite(realSeconds) || realSeconds <= 0.0) return;
    // The speed is applied as time is added, so a later change does not rescale what has passed:
    // 10 s at speed 1 and then 10 s at speed 60 make 610 s.
    _elapsedSeconds += realSeconds * _speed;
}

void FakeClock::Set(LocalDateTime time) {
    // The elapsed time restarts with the new date, while the speed stays as it was.
    _start = time;
    _elapsedSeconds = 0.0;
}

bool FakeClock::SetSpeed(double speed) {
    // Zero is allowed and freezes the date, since Advance then adds nothing.
    if (!std::isfinite(speed) || speed < 0.0) {
        Log::Warning("clock speed ", speed, " refused: it must be a finite number of 0 or more");
        return false;
    }
    _speed = speed;
    return true;
}

Clock& ClockService() { return *ClockSlot(); }

// The previous clock passes to the caller, and references from ClockService() stay valid only as
// long as it is kept. Replacing null keeps the slot from ever being empty.
std::unique_ptr<Clock> SetClockService(std::unique_ptr<Clock> clock) {
    if (!clock) clock = std::make_unique<SystemClock>();
    std::swap(clock, ClockSlot());
    return clock;
}

}  // namespace engine
