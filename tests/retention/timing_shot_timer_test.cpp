/*
 * Checks the mini game's settings parser and the timer that makes the player wait between timing
 * shots. The parser tests start from one valid text and break a single field at a time. The timer
 * tests go through the stored last-played date: a play writes it, and later queries compare it
 * with a clock that the test moves by hand. Queries can also change the store, since a date that
 * cannot be right is moved or removed when it is read.
 */
#include "retention/timing_shot_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"
#include "retention/mini_game_data.h"
#include "tests/retention/retention_fixture.h"

namespace {

using Retention::MiniGameData;
using Retention::TimingShotTimer;

// The failing cases below search this text for exact pieces, spaces included, so any change here
// must be repeated there.
const char* const kValid = R"({"waitHours": 4, "noTouchSeconds": 5, "gemsByGrade": [1, 3, 10],
    "swingSeconds": 1, "rotationRange": {"from": -70, "to": 70}, "widgetTimeScale": 0.01})";

TEST(MiniGameDataTest, TheFieldsAreRead) {
    auto parsed = Retention::ParseMiniGameData(kValid, "mini_game.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error().ToString();
    const MiniGameData& d = parsed.value();
    EXPECT_FLOAT_EQ(d.waitHours, 4.0f);
    EXPECT_FLOAT_EQ(d.noTouchSeconds, 5.0f);
    EXPECT_EQ(d.gemsByGrade, (std::array<int, 3>{1, 3, 10}));
    EXPECT_FLOAT_EQ(d.rotationRange.x, -70.0f);
    EXPECT_FLOAT_EQ(d.rotationRange.y, 70.0f);
    EXPECT_FLOAT_EQ(d.widgetTimeScale, 0.01f);
}

// Beyond types and ranges, gems may not fall from one grade to the next: in [5, 3, 10] the 3 is
// blamed, at index 1. The rotation range must not be empty, so a "to" equal to "from" is refused.
TEST(MiniGameDataTest, ABadFieldNamesItsPath) {
    struct Case {
        std::string from;
        std::string to;
        std::string path;
    };
    const std::vector<Case> cases{
        {R"("waitHours": 4)", R"("waitHours": -1)", "/waitHours"},
        {R"("waitHours": 4)", R"("waitHours": "4")", "/waitHours"},
        {R"("noTouchSeconds": 5)", R"("noTouchSeconds": 0)", "/noTouchSeconds"},
        {"[1, 3, 10]", "[1, 3]", "/gemsByGrade"},
        {"[1, 3, 10]", "[1, 3.5, 10]", "/gemsByGrade/1"},
        {"[1, 3, 10]", "[1, -3, 10]", "/gemsByGrade/1"},
        {"[1, 3, 10]", "[5, 3, 10]", "/gemsByGrade/1"},
        {R"("to": 70)", R"("to": -70)", "/rotationRange/to"},
        {R"("to": 70)", R"("to": 700)", "/rotationRange/to"},
        {R"("widgetTimeScale": 0.01)", R"("widgetTimeScale": 0)", "/widgetTimeScale"},
        {R"("swingSeconds": 1,)", "", "swingSeconds"},
    };
    for (const Case& c : cases) {
        std::string text = kValid;
        // Works on a fresh copy each round, so the breaks do not add up. A piece that is not found
        // would make replace throw.
        text.replace(text.find(c.from), c.from.size(), c.to);
        auto parsed = Retention::ParseMiniGameData(text, "mini_game.json");
        ASSERT_FALSE(parsed.ok()) << text;
        const std::string message = parsed.error().ToString();
        EXPECT_NE(message.find("mini_game.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
    }
    EXPECT_FALSE(Retention::ParseMiniGameData("{", "mini_game.json").ok());
}

// Grades count from 1 and the array from 0, so grade 3 pays the entry at index 2, here 12. Grades
// outside 1 to 3 pay nothing and do not read past the array.
TEST(MiniGameDataTest, EachGradePaysItsGemsAndAMissPaysNothing) {
    MiniGameData data;
    data.gemsByGrade = {2, 5, 12};
    struct Case {
        int grade;
        int gems;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {1, 2}, {2, 5}, {3, 12}, {4, 0}, {-1, 0}})
        EXPECT_EQ(Retention::GemsForGrade(data, c.grade), c.gems) << "grade " << c.grade;
}

class TimingShotTimerTest : public RetentionTest {
protected:
    MiniGameData data;  // a wait of 4 hours
    // In seconds, 14400. It has to match the default wait of the data above.
    static constexpr int kWait = 4 * 3600;
};

// A started second counts in full: after 3600.5 s the exact rest is 10799.5 s and 10800 is
// reported. The shot is still locked at 14399.5 s and open at 14400.5 s. NextAvailable is empty
// whenever the shot can be played.
TEST_F(TimingShotTimerTest, AFreshSaveMayPlayAtOnceAndAPlayStartsTheWait) {
    EXPECT_TRUE(TimingShotTimer::IsAvailable(data, clock->Now()));
    EXPECT_FALSE(TimingShotTimer::NextAvailable(data, clock->Now()));
    TimingShotTimer::MarkPlayed(clock->Now());
    EXPECT_EQ(TimingShotTimer::SecondsLeft(data, clock->Now()), kWait);
    Forward(3600.0 + 0.5);
    EXPECT_EQ(TimingShotTimer::SecondsLeft(data, clock->Now()), kWait - 3600);
    EXPECT_EQ(engine::FormatIsoDateTime(*TimingShotTimer::NextAvailable(data, clock->Now())),
              "2026-06-01T14:00:00");
    Forward(3.0 * 3600.0 - 1.0);
    EXPECT_FALSE(TimingShotTimer::IsAvailable(data, clock->Now()));
    Forward(1.0);
    EXPECT_TRUE(TimingShotTimer::IsAvailable(data, clock->Now()));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TimingShotTimerTest, AClockSetBackRestartsTheWaitFromNowAndNeverLengthensIt) {
    TimingShotTimer::MarkPlayed(clock->Now());
    // Puts the last play two days into the future. Taken literally, 52 hours would be left; the
    // timer reports the plain 4 hours.
    Forward(-2.0 * 24 * 3600);
    EXPECT_EQ(TimingShotTimer::SecondsLeft(data, clock->Now()), kWait);
    EXPECT_TRUE(Warned("the timing shot's wait starts again from now"));
    // The stored date was moved to the new now: the wait counts down from there.
    Forward(kWait - 10.0);
    EXPECT_EQ(TimingShotTimer::SecondsLeft(data, clock->Now()), 10);
    Forward(10.0);
    EXPECT_TRUE(TimingShotTimer::IsAvailable(data, clock->Now()));
}

// Covers text that is no date, a date with impossible fields and a well-formed one decades ahead.
// Unlike the two-day jump above, the last is dropped, not moved to now.
TEST_F(TimingShotTimerTest, ADamagedDateIsDroppedAndTheShotIsAvailable) {
    for (const std::string& stored : {std::string("yesterday"), std::string("13/45/2026 99:00:00"),
                                      std::string("06/01/2099 10:00:00")}) {
        // Each stored value has to raise its own warning, not pass on the one before.
        warnings.clear();
        engine::Prefs().SetString(TimingShotTimer::kLastPlayedKey, stored);
        EXPECT_TRUE(TimingShotTimer::IsAvailable(data, clock->Now())) << stored;
        EXPECT_FALSE(engine::Prefs().HasKey(TimingShotTimer::kLastPlayedKey)) << stored;
        EXPECT_TRUE(Warned(TimingShotTimer::kLastPlayedKey)) << stored;
    }
    // A value of the wrong type under the key must not lock the shot either.
    engine::Prefs().SetInt(TimingShotTimer::kLastPlayedKey, 12);
    EXPECT_TRUE(TimingShotTimer::IsAvailable(data, clock->Now()));
}

// With a wait of zero the shot is open again at the very instant of the play.
TEST_F(TimingShotTimerTest, NoWaitIsAlwaysAvailable) {
    data.waitHours = 0.0f;
    TimingShotTimer::MarkPlayed(clock->Now());
    EXPECT_TRUE(TimingShotTimer::IsAvailable(data, clock->Now()));
}

}  // namespace
