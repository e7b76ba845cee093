/*
 * Checks the arithmetic of a leaderboard climb, the stored values behind it and the parsing of its
 * tuning tables, mostly as tables of inputs and expected results. The LeaderboardClimb tests call
 * static functions with plain numbers and need no setup. The LeaderboardStoreTest cases share the
 * global store behind engine::Prefs(): they put raw values under PlayerPrefKeys and then read them
 * back through the checked readers. The data tests parse JSON held in memory, except the last one,
 * which loads the tables from the assets directory.
 */
#include "retention/leaderboard_climb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "retention/climb_schedule.h"
#include "retention/leaderboard_data.h"
#include "retention/league_data.h"
#include "retention/league_progress.h"
#include "retention/player_rank_store.h"

namespace {

using Retention::LeaderboardClimb;

// The wait grows by 0.15 / 10 = 0.015 a step up to step 6, then by 0.12 a step: 0.115 + 0.12 =
// 0.235. The move grows by 0.03 and then by the same 0.12, so it is twice the wait up to step 6
// and stays 0.115 above it from there on.
TEST(LeaderboardClimbTest, WaitsAndMovesOfAClimbOfTen) {
    const std::vector<float> waits{0.025f, 0.04f,  0.055f, 0.07f,  0.085f,
                                   0.1f,   0.115f, 0.235f, 0.355f, 0.475f};
    const std::vector<float> moves{0.05f, 0.08f, 0.11f, 0.14f, 0.17f,
                                   0.2f,  0.23f, 0.35f, 0.47f, 0.59f};
    const auto steps = LeaderboardClimb::Timings(10);
    // The size has to hold before the loop runs, because the loop indexes the ten-entry tables by
    // steps.size().
    ASSERT_EQ(steps.size(), 10u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i].wait, waits[i], 1e-5f) << "step " << i;
        EXPECT_NEAR(steps[i].move, moves[i], 1e-5f) << "step " << i;
    }
}

TEST(LeaderboardClimbTest, ShortClimbsSlowDownEvenlyAndAZeroClimbHasNoSteps) {
    EXPECT_TRUE(LeaderboardClimb::Timings(0).empty());
    const auto one = LeaderboardClimb::Timings(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].wait, 0.025f, 1e-6f);
    EXPECT_NEAR(one[0].move, 0.05f, 1e-6f);
    // Four places: i + 5 never equals the count, so every step adds the even 0.15 / 4.
    const auto four = LeaderboardClimb::Timings(4);
    ASSERT_EQ(four.size(), 4u);
    for (size_t i = 1; i < four.size(); ++i)
        EXPECT_NEAR(four[i].wait - four[i - 1].wait, 0.0375f, 1e-5f) << "step " << i;
    // Five places: the sharp slow-down starts right after the first step.
    const auto five = LeaderboardClimb::Timings(5);
    EXPECT_NEAR(five[1].wait, 0.025f + 0.03f, 1e-5f);
    EXPECT_NEAR(five[2].wait, 0.055f + 0.12f, 1e-5f);
}

// Both results interpolate a range by the rate, scale that part by a factor and cut the fraction.
// At rate 0.2 the places are 17 × 0.2 = 3.4, times 0.8, plus 8, so 10, and rank 200 ends on 190.
// The low end of the range is added after the factor, so a factor does not scale it.
TEST(LeaderboardClimbTest, PlacesAndPointsFollowTheSuccessRate) {
    struct Case {
        int current;
        float rate;
        float f1;
        float f2;
        // The drop is reported before the rank is held at 1: from rank 20 it still reads 25,
        // although only 19 places are left to climb.
        int drop;
        int gain;
        int endRank;
    };
    const glm::ivec2 ranks{8, 25};
    const glm::ivec2 points{12, 40};
    for (const Case& c : std::vector<Case>{
             {200, 1.0f, 1.0f, 1.0f, 25, 40, 175},
             {200, 0.2f, 0.8f, 0.8f, 10, 16, 190},  // 0.8 × 3.4 + 8 = 10.72; 0.8 × 5.6 + 12
             {200, 1.0f, 1.1f, 1.1f, 26, 42, 174},  // 1.1 × 17 + 8 = 26.7 cut to 26
             {20, 1.0f, 1.0f, 1.0f, 25, 40, 1},     // a drop past first place ends on 1
             {25, 1.0f, 1.0f, 1.0f, 25, 40, 1},
             {1, 0.5f, 1.0f, 1.0f, 16, 26, 1}}) {
        const auto update = LeaderboardClimb::Update(c.current, c.rate, ranks, points, c.f1, c.f2);
        EXPECT_EQ(update.drop, c.drop) << "from " << c.current << " at " << c.rate;
        EXPECT_EQ(update.gain, c.gain) << "from " << c.current << " at " << c.rate;
        EXPECT_EQ(update.endRank, c.endRank) << "from " << c.current << " at " << c.rate;
    }
}

// In each row the slot is the smaller of startRank - 1 and defaultIndex. Rank 3 with a default of
// 1 gives min(2, 1) = 1, while rank 1 gives 0. The current playerIndex does not hold the result
// down: rank 200 with index 0 goes back to slot 1.
TEST(LeaderboardClimbTest, ThePlayerStandsOnTheSlotOfTheirRankNearTheTop) {
    struct Case {
        int startRank;
        int playerIndex;
        int defaultIndex;
        int poolSize;
        int slot;
    };
    for (const Case& c : std::vector<Case>{{2, 1, 1, 5, 1},
                                           {1, 1, 1, 5, 0},
                                           {3, 1, 1, 5, 1},
                                           {200, 0, 1, 5, 1},  // an earlier climb lowered it
                                           {1, 2, 2, 7, 0},
                                           {2, 2, 2, 7, 1},
                                           {3, 2, 2, 7, 2}}) {
        EXPECT_EQ(
            LeaderboardClimb::PlayerSlot(c.startRank, c.playerIndex, c.defaultIndex, c.poolSize),
            c.slot)
            << "rank " << c.startRank << " index " << c.playerIndex;
    }
}

TEST(LeaderboardClimbTest, PointListBracketsThePlayersScores) {
    // Five rows, player on slot 1, a climb of ten places: 14 entries.
    const int n = 5;
    const int count = 10 + n - 1;
    const int start = 40;
    const int end = 140;
    // The arguments after the row count are the player's start score, end score and jitter. The
    // start score lands on entry n - 2 - slot = 5 - 2 - 1 = 2, and the end score less the jitter,
    // 130 - 3 = 127, on entry count - slot - 1 = 12.
    const auto list = LeaderboardClimb::PointList(start, end, count, 1, n, 50, 130, 3);
    ASSERT_EQ(list.size(), static_cast<size_t>(count));
    EXPECT_EQ(list.front(), start);
    EXPECT_EQ(list.back(), end);
    // The row under the player starts with the player's start score; the row that ends above
    // the player gets the end score less the jitter.
    EXPECT_EQ(list[2], 50);
    EXPECT_EQ(list[static_cast<size_t>(count - 2)], 127);
    // Fourteen entries have thirteen gaps, and the integer division gives a step of 7. Thirteen
    // such steps cover only 91 of the 100 points, so the last entry has to be checked against the
    // end score itself.
    const int step = LeaderboardClimb::PointStep(start, end, count);
    EXPECT_EQ(step, 100 / 13);
    // The list rises from the start score to the end score.
    for (size_t j = 1; j < list.size(); ++j)
        EXPECT_GE(list[j], list[j - 1])
            << "entry " << j << " of " << ::testing::PrintToString(list);
}

TEST(LeaderboardClimbTest, PointListOfAZeroPlaceClimbEndsOnTheCoveredSlotBelowTheEndScore) {
    // The build pass: rank unchanged, so the falling part covers the whole rising part.
    for (const int n : {5, 7, 9}) {
        const int p = (n - 3) / 2;
        const int count = n - 1;
        // With count = n - 1 the entry for the start score, n - 2 - p, is also the entry for the
        // end score less the jitter, count - p - 1. For five rows both are entry 2, and it holds
        // 60 - 1 = 59, not the start score of 40.
        const auto list = LeaderboardClimb::PointList(30, 80, count, p, n, 40, 60, 1);
        ASSERT_EQ(list.size(), static_cast<size_t>(count)) << n << " rows";
        EXPECT_EQ(list.front(), 30);
        EXPECT_EQ(list.back(), 80);
        // Pool row n - 2 - i takes entry i: the slot the player covers gets the end score less
        // the jitter, and the list falls by whole steps from the end score.
        EXPECT_EQ(list[static_cast<size_t>(count - p - 1)], 59) << n << " rows";
        for (size_t k = 1; k < list.size(); ++k)
            EXPECT_GE(list[k], list[k - 1]) << n << " rows, entry " << k;
    }
}

// An upper bound below 2 is raised to 2, so it stays above the lower bound of 1. A list of one
// entry has no gap to divide by, and its step is 0.
TEST(LeaderboardClimbTest, AnEmptyJitterRangeUsesOne) {
    EXPECT_EQ(LeaderboardClimb::JitterRange(0), glm::ivec2(1, 2));
    EXPECT_EQ(LeaderboardClimb::JitterRange(1), glm::ivec2(1, 2));
    EXPECT_EQ(LeaderboardClimb::JitterRange(7), glm::ivec2(1, 7));
    EXPECT_EQ(LeaderboardClimb::PointStep(10, 10, 1), 0);
}

// The store is global, so each test gets an empty one and removes it afterwards; a value left by
// one test would otherwise change the defaults the next one expects.
class LeaderboardStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>()); }
    void TearDown() override { engine::SetPrefs(nullptr); }
};

TEST_F(LeaderboardStoreTest, RankScoreAndLeagueReadTheirDefaultsAndRefuseBadValues) {
    EXPECT_EQ(Retention::PlayerRankStore::Rank(200), 200);
    EXPECT_EQ(Retention::PlayerRankStore::Score(), 50);
    EXPECT_EQ(Retention::LeagueProgress::Current(6), 0);
    // Three kinds of bad value: a rank below 1, a score stored as a float instead of an int, and
    // league 9 where the list has only 6. Each reads as its default, and league 4, which is inside
    // the list, is accepted.
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 0);
    engine::Prefs().SetFloat(PlayerPrefKeys::PlayerScore, 12.5f);
    engine::Prefs().SetInt(PlayerPrefKeys::League, 9);
    EXPECT_EQ(Retention::PlayerRankStore::Rank(200), 200);
    EXPECT_EQ(Retention::PlayerRankStore::Score(), 50);
    EXPECT_EQ(Retention::LeagueProgress::Current(6), 0);
    engine::Prefs().SetInt(PlayerPrefKeys::League, 4);
    EXPECT_EQ(Retention::LeagueProgress::Current(6), 4);
}

// The menu's climb: due at goldPerClimb, its rate grows with the gold from 0.2 to 1, and what the
// save holds for the count is read through the checked reader (a value the game cannot have
// written counts as nothing, and never earns a climb).
TEST_F(LeaderboardStoreTest, TheGoldTowardsTheNextClimbIsCountedAndChecked) {
    using Retention::ClimbSchedule;
    struct Rate {
        float earned;
        float goldPerClimb;
        bool due;
        float rate;
    };
    // The rate is a quarter of earned / goldPerClimb, held between 0.2 and 1: 999 / 1000 × 0.25 =
    // 0.24975, and 4000 reaches 1. Due turns true at equality. A goldPerClimb of 0 is never due
    // and gives the lowest rate, whatever was earned.
    for (const Rate& r : {Rate{0.0f, 1000.0f, false, 0.2f}, Rate{999.0f, 1000.0f, false, 0.24975f},
                          Rate{1000.0f, 1000.0f, true, 0.25f}, Rate{2000.0f, 1000.0f, true, 0.5f},
                          Rate{4000.0f, 1000.0f, true, 1.0f}, Rate{1.0e9f, 1000.0f, true, 1.0f},
                          Rate{500.0f, 0.0f, false, 0.2f}}) {
        EXPECT_EQ(ClimbSchedule::Due(r.earned, r.goldPerClimb), r.due) << r.earned;
        EXPECT_FLOAT_EQ(ClimbSchedule::SuccessRate(r.earned, r.goldPerClimb), r.rate) << r.earned;
    }
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), 0.0f);
    // Only 30 and 12.5 count. A NaN or an infinity added to the stored sum would stay in it
    // through every later credit.
    ClimbSchedule::Add(30.0f);
    ClimbSchedule::Add(-5.0f);
    ClimbSchedule::Add(std::numeric_limits<float>::quiet_NaN());
    ClimbSchedule::Add(std::numeric_limits<float>::infinity());
    ClimbSchedule::Add(12.5f);
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), 42.5f) << "positive finite credits only";
    ClimbSchedule::Reset();
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), 0.0f);
    engine::Prefs().SetFloat(PlayerPrefKeys::GoldSinceLastClimb, ClimbSchedule::kMaxGold);
    ClimbSchedule::Add(1.0e12f);
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), ClimbSchedule::kMaxGold) << "stays at the top";
    engine::Prefs().SetFloat(PlayerPrefKeys::GoldSinceLastClimb, -300.0f);
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), 0.0f);
    engine::Prefs().SetString(PlayerPrefKeys::GoldSinceLastClimb, "a lot");
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), 0.0f);
    // Adding to an unreadable value starts from 0 and replaces the text with a number, so the
    // count recovers by itself.
    ClimbSchedule::Add(7.0f);
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), 7.0f) << "the bad value does not poison the count";
    EXPECT_EQ(ClimbSchedule::Climbs(), 0);
    ClimbSchedule::CountClimb();
    ClimbSchedule::CountClimb();
    EXPECT_EQ(ClimbSchedule::Climbs(), 2);
    engine::Prefs().SetInt(PlayerPrefKeys::LeaderboardClimbs, -4);
    EXPECT_EQ(ClimbSchedule::Climbs(), 0);
}

// Promote takes the current index and the number of leagues. From 0 of 3 it returns and stores 1;
// index 2 is the last of 3, so it returns nothing and the store still reads 2.
TEST_F(LeaderboardStoreTest, PromotionStopsAtTheLastLeagueWithoutWriting) {
    EXPECT_EQ(Retention::LeagueProgress::Promote(0, 3), 1);
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::League, -1), 1);
    engine::Prefs().SetInt(PlayerPrefKeys::League, 2);
    EXPECT_EQ(Retention::LeagueProgress::Promote(2, 3), std::nullopt);
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::League, -1), 2);
}

// Returns valid tuning with the first match of `replace` swapped for `with`; an empty `replace`
// leaves the text as it is. The searched text must occur exactly as spelled, spaces included: if
// find fails, its npos makes std::string::replace throw.
std::string LeaderboardJson(const std::string& replace, const std::string& with) {
    std::string text = R"({"playerStartRank": 200, "scoreIncrease": {"from": 12, "to": 40},
        "rankIncrease": {"from": 8, "to": 25}, "poolSize": 5, "playerIndex": 1,
        "slotSpacing": 160, "countryFlags": ["flag_0"], "playerIcons": ["avatar_7"],
        "playerFakeIcons": ["avatar_0"], "rankIcons": ["medal_1"], "names": ["Ana"], "goldPerClimb": 5000})";
    if (!replace.empty()) text.replace(text.find(replace), replace.size(), with);
    return text;
}

TEST(LeaderboardDataTest, BadTuningNamesThePathAndWhatWasExpected) {
    ASSERT_TRUE(Retention::ParseLeaderboardData(LeaderboardJson("", ""), "lb.json").ok());
    struct Case {
        std::string replace;
        std::string with;
        std::string path;
    };
    // Each case breaks one thing, so the reported path can only come from that change. Index 5 is
    // just outside a pool of 5, and a `to` of 3 lies below its `from` of 12. The last case removes
    // the comma along with the key, so the text stays valid JSON and the missing key is what
    // fails.
    for (const Case& c : std::vector<Case>{
             {R"("poolSize": 5)", R"("poolSize": 2)", "/poolSize"},
             {R"("playerIndex": 1)", R"("playerIndex": 5)", "/playerIndex"},
             {R"("to": 40)", R"("to": 3)", "/scoreIncrease/to"},
             {R"("from": 8)", R"("from": 0)", "/rankIncrease/from"},
             {R"(["Ana"])", "[]", "/names"},
             {R"(["flag_0"])", R"([""])", "/countryFlags/0"},
             {R"("playerStartRank": 200)", R"("playerStartRank": "high")", "/playerStartRank"},
             {R"("slotSpacing": 160)", R"("slotSpacing": 160, "extra": 1)", "/extra"},
             {R"("goldPerClimb": 5000)", R"("goldPerClimb": 0)", "/goldPerClimb"},
             {R"(, "goldPerClimb": 5000)", "", "/goldPerClimb"}}) {
        const auto parsed =
            Retention::ParseLeaderboardData(LeaderboardJson(c.replace, c.with), "lb.json");
        ASSERT_FALSE(parsed.ok()) << c.with;
        EXPECT_EQ(parsed.error().path, c.path) << parsed.error().ToString();
        EXPECT_EQ(parsed.error().file, "lb.json");
    }
    EXPECT_FALSE(Retention::ParseLeaderboardData("{", "lb.json").ok());
}

TEST(LeagueDataTest, LeaguesNeedANameEachAndNoTwoAlike) {
    const auto good = Retention::ParseLeaguesData(
        R"({"leagues": [{"name": "A", "badge": "league_bronze"}, {"name": "B", "badge": "x"}]})",
        "l.json");
    ASSERT_TRUE(good.ok());
    ASSERT_EQ(good.value().leagueData.size(), 2u);
    EXPECT_EQ(good.value().leagueData[1].leagueName, "B");
    struct Case {
        std::string text;
        std::string path;
    };
    // Paths count list entries from 0, and of two equal names the second is blamed. The last text
    // has an unknown key and also lacks `leagues`; the error names the unknown key.
    for (const Case& c : std::vector<Case>{
             {R"({"leagues": []})", "/leagues"},
             {R"({"leagues": [{"name": "", "badge": "b"}]})", "/leagues/0/name"},
             {R"({"leagues": [{"name": "A", "badge": "b"}, {"name": "A", "badge": "c"}]})",
              "/leagues/1/name"},
             {R"({"leagues": [{"name": "A"}]})", "/leagues/0/badge"},
             {R"({"tiers": []})", "/tiers"}}) {
        const auto parsed = Retention::ParseLeaguesData(c.text, "l.json");
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.error().path, c.path) << parsed.error().ToString();
    }
}

TEST(LeagueDataTest, TheShippedTablesLoad) {
    // Without the variable the assets are looked for under the working directory; building a
    // std::string from a null pointer would be undefined.
    const char* source = std::getenv("MD_SOURCE_DIR");
    const std::string assets = std::string(source ? source : ".") + "/assets";
    const auto board = Retention::LoadLeaderboardData(assets);
    ASSERT_TRUE(board.ok()) << board.error().ToString();
    // Index 1 goes with 5 rows and index 2 with 7, the same relation as p = (n - 3) / 2 in the
    // zero-place test above.
    EXPECT_EQ(board.value().poolSize, 2 * board.value().playerIndex + 3);
    const auto leagues = Retention::LoadLeaguesData(assets);
    ASSERT_TRUE(leagues.ok()) << leagues.error().ToString();
    EXPECT_GE(leagues.value().leagueData.size(), 5u);
}

}  // namespace
