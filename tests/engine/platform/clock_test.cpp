/*
 * Tests local date and time values through their two text forms and through the clocks that
 * produce them. Dates are built from fields with At, formatted and parsed back, so the two
 * directions check each other. FakeClock is driven by hand with Advance and Set, while SystemClock
 * is compared with the C library's local time. The last test swaps the process-wide clock behind
 * ClockService and puts the earlier one back, so that later tests in the process find it as it
 * was.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/platform/clock.h"

namespace engine {
namespace {
using namespace std::chrono;

LocalDateTime At(int y, int mo, int d, int h, int mi, int s, int us = 0) {
    std::optional<LocalDateTime> t = MakeLocalDateTime({y, mo, d, h, mi, s, us});
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and does not
    // compile in a function that returns one. A bad date is reported and the test goes on with a
    // default time.
    EXPECT_TRUE(t.has_value());
    return t.value_or(LocalDateTime{});
}

TEST(DateText, FormatsTheInvariantPatternAndDropsFractions) {
    struct Case {
        LocalDateTime time;
        const char* text;
    };
    const Case cases[] = {
        {At(2026, 6, 1, 10, 15, 30, 750000), "06/01/2026 10:15:30"},
        {At(2026, 6, 1, 10, 15, 30, 999999), "06/01/2026 10:15:30"},
        {At(2024, 2, 29, 23, 59, 59), "02/29/2024 23:59:59"},
        {At(1, 1, 1, 0, 0, 0), "01/01/0001 00:00:00"},
        {At(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"},
        // Before 1970 the fraction still goes downwards, not towards the epoch.
        {At(1969, 12, 31, 23, 59, 59, 500000), "12/31/1969 23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDateTime(c.time), c.text);
        std::optional<LocalDateTime> back = ParseDateTime(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        // The text holds whole seconds, so the parsed time equals the floor. Half a second before
        // 1970 is -0.5 s: floor gives -1 s, which is 23:59:59, while a duration_cast would cut to
        // 0 and land on 01/01/1970.
        EXPECT_EQ(*back, floor<seconds>(c.time)) << c.text;
    }
}

TEST(DateText, ParseRejectsAnythingButTheExactPattern) {
    // From month 13 on the rows have the right shape and fail on a value alone, such as 29
    // February in 2025, which is no leap year. The year "+026" fills its four places and would
    // pass a number parser that takes a sign.
    const char* bad[] = {
        "",
        "6/1/2026 10:00:00",
        "06/01/2026 10:00",
        "06/01/2026T10:00:00",
        "2026-06-01T10:00:00",
        " 06/01/2026 10:00:00",
        "06/01/2026 10:00:00 ",
        "06/01/2026 10:00:00.5",
        "06/01/+026 10:00:00",
        "ab/cd/efgh ij:kl:mn",
        "06-01-2026 10:00:00",
        "13/01/2026 10:00:00",
        "00/10/2026 10:00:00",
        "06/00/2026 10:00:00",
        "02/29/2025 10:00:00",
        "04/31/2026 10:00:00",
        "06/01/2026 24:00:00",
        "06/01/2026 10:60:00",
        "06/01/2026 10:00:60",
        "06/01/0000 10:00:00",
    };
    for (const char* text : bad)
        EXPECT_FALSE(ParseDateTime(text).has_value()) << '"' << text << '"';
}

TEST(IsoClockArgument, ParsesLocalDateAndTime) {
    IsoParseResult r = ParseIsoDateTime("2026-06-01T10:00:00");
    ASSERT_TRUE(r.value.has_value()) << r.error;
    EXPECT_EQ(*r.value, At(2026, 6, 1, 10, 0, 0));
    EXPECT_EQ(FormatIsoDateTime(*r.value), "2026-06-01T10:00:00");
    EXPECT_EQ(FormatDateTime(*r.value), "06/01/2026 10:00:00");
}

TEST(IsoClockArgument, BadTextIsRefusedWithAMessageSayingWhy) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The date alone has 10 characters and the form ending in "Z" has 20, so both are refused for
    // not having 19; a zone suffix is not accepted.
    const Case cases[] = {
        {"tomorrow", "2026-06-01T10:00:00"},  {"2026-06-01", "19 characters"},
        {"2026-06-01 10:00:00", "'T'"},       {"2026-06-01T10:00:00Z", "19 characters"},
        {"2026-13-01T10:00:00", "month 13"},  {"2026-02-30T10:00:00", "day 30"},
        {"2026-06-01T25:00:00", "hour 25"},   {"2026-06-01T10:61:00", "minute 61"},
        {"2026-06-01T10:00:61", "second 61"}, {"0000-06-01T10:00:00", "year 0"},
        {"2026-0a-01T10:00:00", "digits"},
    };
    for (const Case& c : cases) {
        IsoParseResult r = ParseIsoDateTime(c.text);
        EXPECT_FALSE(r.value.has_value()) << c.text;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.text << " → " << r.error;
        EXPECT_NE(r.error.find(c.text), std::string::npos) << "the message quotes the text";
    }
}

// Found by fuzzing: the text was echoed with its newline and NUL, splitting the message.
TEST(IsoClockArgument, TheQuotedTextIsCutToOneShortLine) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The explicit length 10 keeps the trailing NUL, which building the string from the bare
    // literal would drop. Newline and NUL each turn into one "?".
    const Case cases[] = {
        {std::string("02/2922:\n\0", 10), "\"02/2922:??\""},
        {std::string(10000, '9'), "\"" + std::string(40, '9') + "...\""},
    };
    for (const Case& c : cases) {
        IsoParseResult r = ParseIsoDateTime(c.text);
        EXPECT_FALSE(r.value.has_value());
        // rfind with position 0 can match only at the start, so the message has to open with the
        // quoted text.
        EXPECT_EQ(r.error.rfind(c.quoted, 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_LE(r.error.size(), 200u) << r.error;
    }
}

TEST(FakeClock, AdvancesWithRealTimeTimesSpeed) {
    const LocalDateTime start = At(2026, 6, 1, 10, 0, 0);
    FakeClock clock(start);
    EXPECT_EQ(clock.Now(), start);
    clock.Advance(0.5);
    EXPECT_EQ(clock.Now(), start + milliseconds(500));

    ASSERT_TRUE(clock.SetSpeed(60.0));
    clock.Advance(1.0);
    // The clock already stood half a second past start. One second at speed 60 brings it to 60.5
    // s, which floors to 60.
    EXPECT_EQ(floor<seconds>(clock.Now()), start + seconds(60));

    // A refused speed keeps the old one; backwards and non-finite steps are ignored.
    EXPECT_FALSE(clock.SetSpeed(-2.0));
    EXPECT_FALSE(clock.SetSpeed(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(clock.Speed(), 60.0);
    LocalDateTime before = clock.Now();
    clock.Advance(-1.0);
    clock.Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.Now(), before);

    clock.Set(start);
    // Zero is an accepted speed that freezes the clock, unlike the negative one above.
    ASSERT_TRUE(clock.SetSpeed(0.0));
    clock.Advance(10.0);
    EXPECT_EQ(clock.Now(), start);
}

// A fast clock left running at the end of 9999 stops at its last second, and every text written
// from it (the save's dates, the analytics lines) reads back through the game's own parsers.
TEST(FakeClock, StopsAtTheLastDateTheTextFormsHold) {
    const LocalDateTime last = At(9999, 12, 31, 23, 59, 59);
    FakeClock clock(At(9999, 12, 31, 23, 0, 0), 1.0e6);
    // The first step alone asks for 1,000,000 s, over 11 days, with less than an hour left. The
    // last asks for 1e306 s, finite as a double but far beyond a 64-bit tick count, so the limit
    // has to hold before any conversion to one.
    for (double step : {1.0, 3600.0 * 24 * 365, 1.0e300}) {
        clock.Advance(step);
        EXPECT_EQ(clock.Now(), last) << step;
        EXPECT_EQ(ParseDateTime(FormatDateTime(clock.Now())), last);
        EXPECT_EQ(ParseIsoDateTime(FormatIsoDateTime(clock.Now())).value, last);
    }
    // Date arithmetic past either end writes the nearest end, never a five-digit or zero year.
    const LocalDateTime first = At(1, 1, 1, 0, 0, 0);
    const struct {
        LocalDateTime time;
        LocalDateTime writtenAs;
    } edges[] = {{last + hours(24 * 3), last}, {first - hours(24 * 3), first}};
    for (const auto& e : edges) {
        EXPECT_EQ(ParseDateTime(FormatDateTime(e.time)), e.writtenAs);
        EXPECT_EQ(ParseIsoDateTime(FormatIsoDateTime(e.time)).value, e.writtenAs);
    }
}

TEST(FakeClock, AnHourOfSixtiethsDoesNotDrift) {
    const LocalDateTime start = At(2026, 6, 1, 10, 0, 0);
    FakeClock clock(start, 24.0);
    // Each frame adds 24/60 = 0.4 s, and 216,000 frames make 86,400 s, one day. Losing a single
    // microsecond per frame would add up to 216,000, far over the 1000 allowed.
    for (int frame = 0; frame < 60 * 3600; ++frame) clock.Advance(1.0 / 60.0);
    auto error = clock.Now() - (start + hours(24));
    EXPECT_LT(std::abs(duration_cast<microseconds>(error).count()), 1000);
}

TEST(SystemClock, ReadsTheLocalWallClock) {
    SystemClock clock;
    // Taken before the clock is read, and in whole seconds, so the clock's answer should not be
    // earlier; the three seconds below leave room for a slow run.
    std::time_t before = std::time(nullptr);
    DateTimeFields now = ToFields(clock.Now());
    std::tm local{};
    localtime_r(&before, &local);
    // tm counts years from 1900 and months from 0.
    LocalDateTime expected = At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec);
    LocalDateTime got = *MakeLocalDateTime(now);
    EXPECT_GE(got, expected);
    EXPECT_LT(got, expected + seconds(3));
}

TEST(ClockService, InstalledClockAnswersAndNullRestoresTheSystemClock) {
    const LocalDateTime start = At(2030, 1, 2, 3, 4, 5);
    // Installing a clock hands back the one it replaces, which has to be kept so that the last
    // line can reinstall it.
    auto previous = SetClockService(std::make_unique<FakeClock>(start));
    EXPECT_EQ(ClockService().Now(), start);
    SetClockService(nullptr);
    EXPECT_GT(ClockService().Now(), At(2020, 1, 1, 0, 0, 0));
    SetClockService(std::move(previous));
}

}  // namespace
}  // namespace engine
