#pragma once
// The device clock as the game sees it: local wall-clock time with no time zone. The game reads
// dates only through ClockService(), so the headless runner can start a fake date and speed it up.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Local date and time, microsecond resolution. Arithmetic with std::chrono durations works as
// usual (now + std::chrono::hours(24)).
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

struct DateTimeFields {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31, valid for the month
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int microsecond = 0;
};

// Builds a date from fields; nullopt when a field is out of range (month 13, April 31, 24:00).
std::optional<LocalDateTime> MakeLocalDateTime(const DateTimeFields& fields);
DateTimeFields ToFields(LocalDateTime time);

// The text forms hold the years 0001 to 9999. A date outside (a fast clock left running, a date
// arithmetic at the edge) is brought to the nearest end by the clock and by every formatter, so
// nothing is ever written that the parsers refuse.
LocalDateTime ClampToTextRange(LocalDateTime time);

// The invariant text form the save uses, "MM/dd/yyyy HH:mm:ss". Fractions of a second are
// dropped (truncated, never rounded up).
std::string FormatDateTime(LocalDateTime time);
// Accepts exactly the form above with in-range fields; anything else is nullopt.
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

// ISO 8601 local form "2026-06-01T10:00:00", used by --clock and in log and analytics lines.
std::string FormatIsoDateTime(LocalDateTime time);
struct IsoParseResult {
    std::optional<LocalDateTime> value;
    std::string error;  // what is wrong with the text when value is empty
};
IsoParseResult ParseIsoDateTime(std::string_view text);

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() = 0;
    // Called by the frame loop once per frame with the frame's real (unscaled) time. The system
    // clock moves by itself and ignores it.
    virtual void Advance(double realSeconds) { (void)realSeconds; }
};

// The operating system's local time.
class SystemClock : public Clock {
public:
    LocalDateTime Now() override;
};

// A date that only moves when the frame loop advances it: start + accumulated real time × speed.
class FakeClock : public Clock {
public:
    explicit FakeClock(LocalDateTime start, double speed = 1.0);
    LocalDateTime Now() override;
    void Advance(double realSeconds) override;
    void Set(LocalDateTime time);
    // Negative or non-finite speeds are refused with a warning; the old speed stays.
    bool SetSpeed(double speed);
    double Speed() const { return _speed; }

private:
    LocalDateTime _start;
    double _elapsedSeconds = 0.0;
    double _speed = 1.0;
};

// The clock in force; a SystemClock until another is installed.
Clock& ClockService();
// Installs a clock and returns the previous one; null restores a SystemClock.
std::unique_ptr<Clock> SetClockService(std::unique_ptr<Clock> clock);

}  // namespace engine
