/*
 * Checks the wheel's arithmetic, its stored last spin and the parsing of its settings, along with
 * the notification times and settings. Most of it is pure calculation: an angle gives a sector, an
 * amount gives a coin count, and the seconds left give a countdown text. The last spin is the part
 * with state: it is read from the preference store, judged against the current time and rewritten
 * if it cannot be right. SecondsLeft turns that date into a remaining wait, and CountdownAt turns
 * the wait into a text or a free spin.
 */
#include "retention/wheel_of_fortune.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/notifications.h"
#include "persistence/player_pref_keys.h"
#include "retention/notification_manager.h"
#include "retention/wheel_of_fortune_data.h"

namespace {

using Retention::WheelOfFortune;

// Start angles of eight equal sectors, in rising order.
const std::vector<int> kAngles{0, 45, 90, 135, 180, 225, 270, 315};

// A start angle belongs to the sector that ends there: 45 gives sector 0 and 45.01 gives sector 1.
// Full turns are taken off first, so 1280 becomes 200, which lies past 180 and gives sector 4.
// Angle 0 stays in sector 0 and does not wrap back to sector 7.
TEST(WheelSectorTest, AnAngleOnAStartBelongsToTheSectorBefore) {
    struct Case {
        float angle;
        int sector;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0},
                                           {0.5f, 0},
                                           {45.0f, 0},
                                           {45.01f, 1},
                                           {315.0f, 6},
                                           {315.5f, 7},
                                           {359.9f, 7},
                                           {360.0f, 0},
                                           {360.0f + 90.0f, 1},
                                           {1080.0f + 200.0f, 4},
                                           {2160.0f + 316.0f, 7}}) {
        EXPECT_EQ(WheelOfFortune::SectorAt(kAngles, c.angle), c.sector) << "angle " << c.angle;
    }
    // A face whose first sector starts above 0: everything up to that start is sector 0.
    EXPECT_EQ(WheelOfFortune::SectorAt({10, 100}, 5.0f), 0);
    EXPECT_EQ(WheelOfFortune::SectorAt({10, 100}, 10.0f), 0);
    EXPECT_EQ(WheelOfFortune::SectorAt({10, 100}, 100.5f), 1);
}

// Whole division comes before the limits: 17 / 3 is 5 and 18 / 3 is 6, while 12 / 3 is 4 and is
// raised to 5. From 90 upwards the count stays at 30.
TEST(WheelSectorTest, CoinsAreAThirdOfTheAmountBetweenFiveAndThirty) {
    struct Case {
        int amount;
        int coins;
    };
    for (const Case& c : std::vector<Case>{
             {1, 5}, {12, 5}, {17, 5}, {18, 6}, {60, 20}, {90, 30}, {300, 30}, {1000000, 30}}) {
        EXPECT_EQ(WheelOfFortune::CoinCount(c.amount), c.coins) << "amount " << c.amount;
    }
}

// One second or less already counts as free and has no text. Fractions are cut, not rounded, so
// 3599.9 stays at 59m 59s and does not jump to the hour. From one hour on the seconds are left
// out: 7380 s is 2h 3m. The last case needs more than 32 bits for its seconds.
TEST(WheelCountdownTest, TextsAtTheBoundaries) {
    struct Case {
        double left;
        bool free;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{-5.0, true, ""},
                                           {0.0, true, ""},
                                           {1.0, true, ""},
                                           {1.5, false, "0m 1s"},
                                           {42.0, false, "0m 42s"},
                                           {3599.0, false, "59m 59s"},
                                           {3599.9, false, "59m 59s"},
                                           {3600.0, false, "1h 0m"},
                                           {7380.0, false, "2h 3m"},
                                           {9000.0, false, "2h 30m"},
                                           {1.0e12, false, "277777777h 46m"}}) {
        const WheelOfFortune::Countdown countdown = WheelOfFortune::CountdownAt(c.left);
        EXPECT_EQ(countdown.free, c.free) << c.left;
        EXPECT_EQ(countdown.text, c.text) << c.left;
    }
}

// The three numbers are hours, minutes and seconds, so 2 h 30 min is 9000 s. A spin one hour ago
// leaves 9000 - 3600 = 5400 s.
TEST(WheelCountdownTest, PeriodAndSecondsLeft) {
    EXPECT_FLOAT_EQ(WheelOfFortune::PeriodSeconds({2.0f, 30.0f, 0.0f}), 9000.0f);
    EXPECT_FLOAT_EQ(WheelOfFortune::PeriodSeconds({0.0f, 0.0f, 90.0f}), 90.0f);
    const auto now = *engine::MakeLocalDateTime({2026, 6, 1, 10, 0, 0, 0});
    EXPECT_DOUBLE_EQ(
        WheelOfFortune::SecondsLeft({2.0f, 30.0f, 0.0f}, now - std::chrono::hours(1), now), 5400.0);
    // The clock set back an hour after the spin: the wait grows by that hour.
    EXPECT_DOUBLE_EQ(
        WheelOfFortune::SecondsLeft({2.0f, 30.0f, 0.0f}, now + std::chrono::hours(1), now),
        12600.0);
}

// Results lie from 0 up to but not including 360, so 360 gives 0, 725 loses two turns to give 5,
// and -90 gains one to give 270.
TEST(WheelCountdownTest, NormalisedAngles) {
    struct Case {
        float in;
        float out;
    };
    for (const Case& c : std::vector<Case>{
             {0.0f, 0.0f}, {359.5f, 359.5f}, {360.0f, 0.0f}, {725.0f, 5.0f}, {-90.0f, 270.0f}}) {
        EXPECT_FLOAT_EQ(WheelOfFortune::Normalised(c.in), c.out) << c.in;
    }
}

class WheelLastSpinTest : public ::testing::Test {
protected:
    WheelLastSpinTest() { engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>()); }
    // Clock and preferences are global, so both are reset to keep them out of the next test.
    ~WheelLastSpinTest() override {
        engine::SetClockService(nullptr);
        engine::SetPrefs(nullptr);
    }
    // Installs a clock at noon of the given day and returns the same instant, so the time passed
    // to LastSpin and the global clock agree.
    engine::LocalDateTime At(int year, int month, int day) {
        const auto t = *engine::MakeLocalDateTime({year, month, day, 12, 0, 0, 0});
        engine::SetClockService(std::make_unique<engine::FakeClock>(t));
        return t;
    }
};

// With nothing stored, the last spin is taken as three days before now, far longer than the
// 2.5-hour period. The years include 1970, close to the epoch, and noon on 19 January 2038, just
// past the end of signed 32-bit Unix time.
TEST_F(WheelLastSpinTest, AFreshSaveFindsTheFreeSpinReadyAtAnyDate) {
    for (int year : {1970, 2026, 2038, 2100}) {
        // A new store each round, so a date saved for one year cannot be read in the next.
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        const auto now = At(year, 1, 19);
        const auto last = WheelOfFortune::LastSpin(now);
        EXPECT_EQ(now - last, std::chrono::days(3)) << year;
        EXPECT_TRUE(
            WheelOfFortune::CountdownAt(WheelOfFortune::SecondsLeft({2.0f, 30.0f, 0.0f}, last, now))
                .free)
            << year;
    }
}

// Past dates stand, and so do future ones up to about a year: 364 days ahead is kept, 366 is not.
// Text that is no valid date is treated like a date too far ahead.
TEST_F(WheelLastSpinTest, StoredDatesThatCannotBeRightReadAsNow) {
    const auto now = At(2026, 6, 1);
    struct Case {
        std::string stored;
        bool keptAsIs;
    };
    for (const Case& c : std::vector<Case>{{"06/01/2026 09:00:00", true},
                                           {"05/25/2026 12:00:00", true},
                                           // A clock set back by days: the longer wait stands.
                                           {"06/20/2026 12:00:00", true},
                                           {"05/31/2027 12:00:00", true},
                                           {"06/02/2027 12:00:00", false},
                                           {"12/31/9999 23:59:59", false},
                                           {"not a date", false},
                                           {"13/45/2026 99:00:00", false}}) {
        engine::Prefs().SetString(PlayerPrefKeys::LastWheelRewardDate, c.stored);
        const auto read = WheelOfFortune::LastSpin(now);
        if (c.keptAsIs) {
            EXPECT_EQ(engine::FormatDateTime(read), c.stored);
        } else {
            EXPECT_EQ(read, now) << c.stored;
            // The replacement must be stored as well. If now were only returned, each read would
            // begin the wait again and the countdown would never move.
            EXPECT_EQ(engine::Prefs().GetString(PlayerPrefKeys::LastWheelRewardDate, ""),
                      engine::FormatDateTime(now))
                << c.stored << " is rewritten";
        }
    }
}

// Sectors must start at 0 and rise strictly, which is why a second angle of 0 is blamed at index
// 1. Amounts must be whole and above zero, and the end of the rotate range may not lie below its
// start.
TEST(WheelDataTest, ShippedShapeAndRefusedFiles) {
    const std::string good = R"({"freeSpinTime": {"hours": 2, "minutes": 30, "seconds": 0},
        "rotateDuration": 4, "rotateRange": {"from": 1080, "to": 2160}, "spinPrice": 20,
        "sectors": [{"angle": 0, "gift": "gold", "amount": 60},
                    {"angle": 180, "gift": "gem", "amount": 5}]})";
    auto parsed = Retention::ParseWheelOfFortuneData(good, "wheel.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error().ToString();
    // Angles and gifts end up in two parallel lists: index 1 in both is the sector at 180 with the
    // gem.
    EXPECT_EQ(parsed.value().angles, (std::vector<int>{0, 180}));
    EXPECT_EQ(parsed.value().giftData[1].giftType, Retention::GiftType::Gem);
    EXPECT_EQ(parsed.value().spinPrice, 20);

    struct Case {
        std::string from, to, path;
    };
    for (const Case& c : std::vector<Case>{
             {R"("angle": 180)", R"("angle": 0)", "/sectors/1/angle"},
             {R"("angle": 0,)", R"("angle": 5,)", "/sectors/0/angle"},
             {R"("gift": "gem")", R"("gift": "energy")", "/sectors/1/gift"},
             {R"("amount": 5)", R"("amount": 0)", "/sectors/1/amount"},
             {R"("amount": 5)", R"("amount": 2.5)", "/sectors/1/amount"},
             {R"("spinPrice": 20)", R"("spinPrice": -1)", "/spinPrice"},
             {R"("to": 2160)", R"("to": 10)", "/rotateRange/to"},
             {R"("rotateDuration": 4)", R"("rotateDuration": 0)", "/rotateDuration"},
             // Not JSON at all: the error is the whole file's, with no path.
             {R"("minutes": 30)", R"("minutes": 1e400)", ""},
             {R"("hours": 2)", R"("hours": "2")", "/freeSpinTime/hours"},
         }) {
        std::string text = good;
        // Replaces the first match only, so each piece must be unique or stand first in the text
        // for the expected path to fit.
        text.replace(text.find(c.from), c.from.size(), c.to);
        auto bad = Retention::ParseWheelOfFortuneData(text, "wheel.json");
        ASSERT_FALSE(bad.ok()) << c.to;
        EXPECT_EQ(bad.error().path, c.path) << c.to << ": " << bad.error().ToString();
    }
}

// The vector holds hours, minutes and seconds. Half an hour may be written as 0.5 hours, a
// negative span goes back in time, and the half second of 90.5 does not show in the formatted
// time.
TEST(NotificationFireTimeTest, SecondsThenMinutesThenHours) {
    const auto now = *engine::MakeLocalDateTime({2026, 6, 1, 10, 0, 0, 0});
    struct Case {
        glm::vec3 span;
        std::string fire;
    };
    for (const Case& c : std::vector<Case>{{{2.0f, 30.0f, 0.0f}, "2026-06-01T12:30:00"},
                                           {{24.0f, 0.0f, 0.0f}, "2026-06-02T10:00:00"},
                                           {{0.0f, 0.0f, 90.5f}, "2026-06-01T10:01:30"},
                                           {{-1.0f, 0.0f, 0.0f}, "2026-06-01T09:00:00"},
                                           {{0.5f, 0.0f, 0.0f}, "2026-06-01T10:30:00"}}) {
        EXPECT_EQ(engine::FormatIsoDateTime(Retention::NotificationManager::FireTime(now, c.span)),
                  c.fire);
    }
    // Near the end of the calendar the time stays a writable date.
    const auto late = *engine::MakeLocalDateTime({9999, 12, 31, 23, 0, 0, 0});
    // 48 hours later would fall in the year 10000, which no longer fits four digits, so the time
    // stops at the last second of 9999.
    EXPECT_EQ(engine::FormatIsoDateTime(
                  Retention::NotificationManager::FireTime(late, {48.0f, 0.0f, 0.0f})),
              "9999-12-31T23:59:59");
}

// Refused are an empty title, zero hours, a missing field, an unknown field, a root that is not an
// object, and text that breaks off.
TEST(NotificationSettingsTest, RefusedFiles) {
    EXPECT_TRUE(Retention::ParseNotificationSettings(
                    R"({"notificationTitle": "T", "notificationText": "X", "hours": 24})", "n")
                    .ok());
    for (const std::string text :
         {R"({"notificationTitle": "", "notificationText": "X", "hours": 24})",
          R"({"notificationTitle": "T", "notificationText": "X", "hours": 0})",
          R"({"notificationTitle": "T", "notificationText": "X"})",
          R"({"notificationTitle": "T", "notificationText": "X", "hours": 24, "x": 1})",
          R"([1, 2])", R"({"notificationTitle": )"}) {
        EXPECT_FALSE(Retention::ParseNotificationSettings(text, "n").ok()) << text;
    }
}

}  // namespace
