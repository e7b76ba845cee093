/*
 * Checks daily missions from progress through claims to the periodic reset, along with the
 * countdown and coin helpers and the loading of mission data. The fixture puts one component in a
 * scene, records its events and moves a settable clock. Progress comes from direct calls or from
 * game events and is stored under an id made of type and amount, so tests read it from both the
 * component and the store. A mission must be full before it is claimed, and every mission claimed
 * before the main reward. Tick returns the seconds left and starts a new period once the old one
 * has passed.
 */
#include "retention/daily_missions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/level_save_data.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "retention/retention_clock.h"
#include "retention_fixture.h"

namespace {

// Built in memory, so the file parser's checks do not apply. The type and amount matter most,
// because together they form the id under which progress is stored.
DailyMission Mission(MissionType type, int amount, int reward,
                     MissionReward::RewardType rewardType = MissionReward::RewardType::Gem) {
    DailyMission m;
    m.missionType = type;
    m.title = "T";
    m.preDescription = "Pre";
    m.amount = amount;
    m.postDescription = "Post";
    m.reward = {reward, rewardType, "gem"};
    return m;
}

class DailyMissionsTest : public RetentionTest {
protected:
    // The default 20 hours are the 72000 seconds that later tests expect from Tick.
    void Build(std::vector<DailyMission> list, float hours = 20.0f) {
        data.hoursBetweenDailyMissionsResets = hours;
        data.mainReward = {60, MissionReward::RewardType::Gem, "gem"};
        data.missions = std::move(list);
        // The component gets the address of the fixture's data, not a copy, so the data is filled
        // before the scene loads and has to outlive it.
        Load([this](engine::Scene& s) {
            missions = &s.CreateGameObject("DailyMissions").AddComponent<DailyMissions>();
            missions->missionsData = &data;
            missions->OnMissionDataUpdated.Subscribe(
                [this](std::string id) { updated.push_back(id); });
            missions->OnMissionProgress.Subscribe(
                [this](MissionType type) { progressed.push_back(type); });
            missions->OnDailyMissionsReset.Subscribe([this] { ++resets; });
        });
        // On a whole second, as a stored date reads back.
        clock->Set(At({2026, 6, 1, 10, 0, 0, 0}));
    }

    // Full is 1.0, not 100, in spite of the word percent. This skips the mission's amount
    // altogether.
    void Fill(std::size_t index) { missions->UpdateProgressionPercent(data.missions[index], 1.0f); }

    DailyMissionsData data;
    DailyMissions* missions = nullptr;
    // Ids and types are kept in the order raised, so tests can check which events came and that no
    // others did.
    std::vector<std::string> updated;
    std::vector<MissionType> progressed;
    int resets = 0;
};

// From one hour up the seconds are dropped: 7384 is 2 h, 3 min and 4 s, shown as 2h 3m. Hours do
// not roll over into days, and a negative time shows as zero.
TEST(RetentionClockTest, CountdownTextAtTheBoundaries) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{7384, "2h 3m"},   {3600, "1h 0m"},  {3599, "59m 59s"}, {42, "0m 42s"},
                 {59, "0m 59s"},    {0, "0m 0s"},     {-5, "0m 0s"},     {71999, "19h 59m"},
                 {72000, "20h 0m"}, {90061, "25h 1m"}};
    for (const auto& c : cases)
        EXPECT_EQ(Retention::CountdownText(c.seconds), c.text) << c.seconds << " s";
}

// Integer division, then limits: 17 / 3 = 5, 18 / 3 = 6, while 93 / 3 = 31 is cut to 30 and -9 is
// raised to 5.
TEST(RetentionClockTest, CoinCountIsAThirdBetweenFiveAndThirty) {
    const struct {
        int amount;
        int coins;
    } cases[] = {{12, 5}, {60, 20}, {300, 30}, {0, 5}, {17, 5},
                 {18, 6}, {90, 30}, {93, 30},  {-9, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(Retention::RewardCoinCount(c.amount), c.coins) << c.amount;
}

TEST(RetentionClockTest, RemainingSecondsTruncateAndStayInRange) {
    // 72000 - 0.4 = 71999.6, and the fraction is cut, not rounded. A negative elapsed time, from a
    // clock set back, lengthens the wait.
    EXPECT_EQ(Retention::RemainingSeconds(72000.0, 0.4), 71999);
    EXPECT_EQ(Retention::RemainingSeconds(72000.0, -3600.5), 75600);
    // Converting a double outside int's range is undefined in C++, so such results must be held at
    // the limits before the conversion.
    EXPECT_EQ(Retention::RemainingSeconds(1e300, 0.0), std::numeric_limits<int>::max());
    EXPECT_EQ(Retention::RemainingSeconds(0.0, 1e300), std::numeric_limits<int>::min());
}

TEST_F(DailyMissionsTest, IdsJoinTypeAndAmountAndEqualOnesShareTheirState) {
    Build({Mission(MissionType::CompleteLevels, 5, 12), Mission(MissionType::EarnGold, 100000, 12),
           Mission(MissionType::CompleteLevels, 5, 30)});
    EXPECT_EQ(data.missions[0].id(), "CompleteLevels5");
    EXPECT_EQ(data.missions[1].id(), "EarnGold100000");
    missions->ProgressOnMission(MissionType::CompleteLevels, 2);
    // Both rows of the shared id moved the one stored value: 2 levels, then 2 more.
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("CompleteLevels5Completion", -1.0f), 0.8f);
    EXPECT_FLOAT_EQ(missions->Progress(2), missions->Progress(0));
    // One more level is again counted by both rows: 0.8 + 0.2 + 0.2 stops at 1, which makes the
    // mission claimable.
    missions->ProgressOnMission(MissionType::CompleteLevels, 1);
    ASSERT_TRUE(missions->CompleteMission(0));
    EXPECT_TRUE(missions->IsClaimed(2));
    EXPECT_EQ(engine::Prefs().GetInt("CompleteLevels5Completed", 0), 1);
    // The claim is stored by id, so row 2 counts as claimed although only row 0 was. Two rows with
    // one id pay once.
    EXPECT_FALSE(missions->CompleteMission(2)) << "the shared claim is already taken";
    EXPECT_EQ(payments.size(), 1u);
}

TEST_F(DailyMissionsTest, ProgressIsClampedBothWays) {
    Build({Mission(MissionType::EarnGold, 10, 12)});
    const struct {
        int delta;
        float expected;
    } steps[] = {{5, 0.5f}, {20, 1.0f}, {3, 1.0f}, {-4, 0.6f}, {-100, 0.0f}, {-1, 0.0f}};
    // The steps run on from each other, and what goes past the limit is forgotten: after 1.0 was
    // reached twice over, -4 of 10 gives 0.6.
    for (const auto& s : steps) {
        missions->ProgressOnMission(MissionType::EarnGold, s.delta);
        EXPECT_FLOAT_EQ(missions->Progress(0), s.expected) << "after " << s.delta;
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("EarnGold10Completion", -1.0f), s.expected);
    }
    missions->UpdateProgressionPercent(data.missions[0], 7.5f);
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("EarnGold10Completion", -1.0f), 1.0f);
    missions->UpdateProgressionPercent(data.missions[0], -2.0f);
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("EarnGold10Completion", -1.0f), 0.0f);
}

TEST_F(DailyMissionsTest, ATinyChangeOrAnUnknownTypeRaisesNothing) {
    Build({Mission(MissionType::EarnGold, 100, 12)});
    // Together with the 0.0002 below, this brackets the smallest change that is taken. Anything
    // smaller writes no key and raises no event.
    missions->UpdateProgressionPercent(data.missions[0], 0.00005f);
    EXPECT_FALSE(engine::Prefs().HasKey("EarnGold100Completion"));
    EXPECT_TRUE(updated.empty());
    missions->UpdateProgressionPercent(data.missions[0], 0.0002f);
    EXPECT_EQ(updated, std::vector<std::string>{"EarnGold100"});

    missions->ProgressOnMission(MissionType::CompleteLevels, 1);
    // The same call with a fractional amount. Neither may raise an event when no mission in the
    // list has that type.
    missions->ProgressOnMission(MissionType::CompleteLevels, 0.5f);
    EXPECT_TRUE(progressed.empty()) << "no mission counts levels here";
    missions->ProgressOnMission(MissionType::EarnGold, 1);
    EXPECT_EQ(progressed, std::vector<MissionType>{MissionType::EarnGold});
}

TEST_F(DailyMissionsTest, AClaimPaysOnceAtTheCentreAndOnlyWhenFull) {
    Build({Mission(MissionType::CompleteLevels, 2, 12),
           Mission(MissionType::EarnGold, 50, 300, MissionReward::RewardType::Gold)});
    // Both refusals come back as false: a row without full progress, and an index past the end of
    // the list.
    EXPECT_FALSE(missions->CompleteMission(0)) << "not full yet";
    EXPECT_FALSE(missions->CompleteMission(7)) << "no such row";
    Fill(0);
    Fill(1);
    ASSERT_TRUE(missions->CompleteMission(0));
    ASSERT_TRUE(missions->CompleteMission(1));
    EXPECT_FALSE(missions->CompleteMission(1));
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0].type, Game::CurrencyType::Gem);
    // The coin count is not the payment: 12 / 3 = 4 is raised to 5 coins, while the full 12 gems
    // are paid. For the gold reward 300 / 3 = 100 is cut to 30 coins.
    EXPECT_EQ(payments[0].coins, 5);
    EXPECT_FLOAT_EQ(payments[0].amount, 12.0f);
    EXPECT_EQ(payments[0].at, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(payments[1].type, Game::CurrencyType::Gold);
    EXPECT_EQ(payments[1].coins, 30);
}

TEST_F(DailyMissionsTest, TheMainRewardOnlyAfterEveryClaimAndOnce) {
    Build({Mission(MissionType::CompleteLevels, 1, 12), Mission(MissionType::EarnGold, 10, 12)});
    Fill(0);
    Fill(1);
    EXPECT_FALSE(missions->CanClaimMainReward()) << "full is not claimed";
    missions->CompleteMission(0);
    // The fraction counts claimed missions, not full ones: both are full here, but one claim of
    // two gives 0.5.
    EXPECT_FLOAT_EQ(missions->MainRewardFraction(), 0.5f);
    EXPECT_FALSE(missions->ClaimMainReward());
    missions->CompleteMission(1);
    EXPECT_TRUE(missions->CanClaimMainReward());
    EXPECT_TRUE(missions->ClaimMainReward());
    EXPECT_FALSE(missions->CanClaimMainReward());
    EXPECT_FALSE(missions->ClaimMainReward());
    // Two mission rewards and then the main one, so it sits at index 2. Its 60 gems give 60 / 3 =
    // 20 coins.
    ASSERT_EQ(payments.size(), 3u);
    EXPECT_FLOAT_EQ(payments[2].amount, 60.0f);
    EXPECT_EQ(payments[2].coins, 20);
}

TEST_F(DailyMissionsTest, ThePeriodResetsEverythingOnceAndTheCountdownRestarts) {
    Build({Mission(MissionType::CompleteLevels, 1, 12), Mission(MissionType::EarnGold, 10, 12)},
          2.0f);
    // With no stored date the first Tick records now as the start, so the whole 2 hours are left.
    EXPECT_EQ(missions->Tick(), 7200) << "the first use starts the period";
    Fill(0);
    Fill(1);
    missions->CompleteMission(0);
    missions->CompleteMission(1);
    missions->ClaimMainReward();
    Forward(7200.0);
    EXPECT_EQ(missions->Tick(), 0) << "exactly the period is not past it";
    EXPECT_EQ(resets, 0);
    Forward(1.0);
    // 7201 seconds after the start the period is over. The new one is counted from now and not
    // from the old end, or this would read 7199.
    EXPECT_EQ(missions->Tick(), 7200);
    EXPECT_EQ(resets, 1);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(missions->Progress(i), 0.0f);
        EXPECT_FALSE(missions->IsClaimed(i));
    }
    // The main reward's own claim belongs to the period as well, so it is reset together with the
    // missions.
    EXPECT_FALSE(missions->MainRewardClaimed());
    EXPECT_FLOAT_EQ(missions->MainRewardFraction(), 0.0f);
    // The reset stored a new start date, so another Tick at the same moment must not reset again.
    EXPECT_EQ(missions->Tick(), 7200);
    EXPECT_EQ(resets, 1);
}

TEST_F(DailyMissionsTest, ClockFaultsNeverResetOrCrash) {
    Build({Mission(MissionType::CompleteLevels, 1, 12)});
    missions->Tick();
    // Gives the mission progress to lose, so a wrong reset would show in the value and not only in
    // the counter.
    Fill(0);
    // Set back by two days: the countdown is longer, nothing resets.
    Forward(-2.0 * 86400.0);
    // The two days are added to the wait: 72000 + 172800 = 244800 seconds.
    EXPECT_EQ(missions->Tick(), 72000 + 2 * 86400);
    EXPECT_EQ(resets, 0);
    EXPECT_FLOAT_EQ(missions->Progress(0), 1.0f);
    EXPECT_FALSE(Warned("LastDailyMissionsResetDate"));

    // A stored date two years ahead is damage: taken as now and rewritten, with a warning.
    engine::Prefs().SetString(PlayerPrefKeys::LastDailyMissionsResetDate, "06/01/2029 10:00:00");
    EXPECT_EQ(missions->Tick(), 72000);
    EXPECT_TRUE(Warned("LastDailyMissionsResetDate"));
    // The replacement is saved in the stored date format, so the next Tick starts from a usable
    // date and the warning's cause is gone.
    EXPECT_EQ(engine::Prefs().GetString(PlayerPrefKeys::LastDailyMissionsResetDate, ""),
              PlayerPrefKeys::FormatDate(clock->Now()));
    EXPECT_EQ(resets, 0);

    // Text that is no date starts the period again from now.
    engine::Prefs().SetString(PlayerPrefKeys::LastDailyMissionsResetDate, "yesterday");
    EXPECT_EQ(missions->Tick(), 72000);
    EXPECT_EQ(resets, 0);
}

TEST_F(DailyMissionsTest, TheCountdownRunsAtTheClocksEdges) {
    Build({Mission(MissionType::CompleteLevels, 1, 12)});
    // The start of Unix time, the last second a signed 32-bit time can hold, and the day after 28
    // February 2100, which is not a leap year. Moving on by 72001 seconds carries the second one
    // past its limit.
    const engine::DateTimeFields edges[] = {
        {1970, 1, 1, 0, 0, 0, 0}, {2038, 1, 19, 3, 14, 7, 0}, {2100, 3, 1, 0, 0, 0, 0}};
    for (const auto& edge : edges) {
        // Without this the date stored for the previous edge would still count, and the first Tick
        // would not begin a fresh period.
        engine::Prefs().DeleteKey(PlayerPrefKeys::LastDailyMissionsResetDate);
        clock->Set(At(edge));
        // The counter runs on across the edges, so each one is compared with its own starting
        // count.
        const int before = resets;
        EXPECT_EQ(missions->Tick(), 72000) << edge.year;
        Forward(72001.0);
        EXPECT_EQ(missions->Tick(), 72000) << edge.year;
        EXPECT_EQ(resets, before + 1) << edge.year;
    }
}

TEST_F(DailyMissionsTest, AWonLevelFeedsLevelsAndALossOrALevelJumpDoesNot) {
    Build({Mission(MissionType::CompleteLevels, 4, 12)});
    Save::LevelSaveData::SetLevel(3);
    // The level carries over from row to row, starting at 3. A win counts only if the level also
    // rose: the third row goes from 4 back to 3 and adds nothing. The last goes from 3 to 5 and
    // adds a single win of four, 0.25, not two.
    const struct {
        bool success;
        int levelAfter;
        float progress;
    } battles[] = {{false, 3, 0.0f}, {true, 4, 0.25f}, {true, 3, 0.25f}, {true, 5, 0.5f}};
    for (const auto& b : battles) {
        Game::EventManager::OnGameplayStarted();
        // Written between start and finish, because the rise is judged over the battle.
        Save::LevelSaveData::SetLevel(b.levelAfter);
        Game::EventManager::OnGameplayFinished(b.success);
        EXPECT_FLOAT_EQ(missions->Progress(0), b.progress);
    }
    // A finish with no battle under way (the debug panel's jumps) counts nothing either.
    Save::LevelSaveData::SetLevel(9);
    Game::EventManager::OnGameplayFinished(true);
    EXPECT_FLOAT_EQ(missions->Progress(0), 0.5f);
}

TEST_F(DailyMissionsTest, SmallKillsOnABigMissionLoseNoGold) {
    Build({Mission(MissionType::EarnGold, 100000, 12), Mission(MissionType::EarnGold, 500, 12)});
    float total = 0.0f;
    for (int kill = 0; kill < 1200; ++kill) {
        // One kill is 3 / 100000 = 0.00003 of the big mission, less than the smallest change
        // taken. The gold has to be collected first, or this mission would never move.
        Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, glm::vec3(0.0f), 0,
                                                 3.0f);
        total += 3.0f;
    }
    // Gems and world coins of other kinds count nothing.
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gem, glm::vec3(0.0f), 0, 999.0f);
    // Turns the share back into gold, so that what was fed plus what is still pending can be
    // compared with the 3600 earned. The tolerance is for float rounding.
    const float fed = missions->Progress(0) * 100000.0f;
    EXPECT_NEAR(fed + missions->pendingGold(), total, 0.5f);
    EXPECT_GT(missions->Progress(0), 0.0f);
    EXPECT_FLOAT_EQ(missions->Progress(1), 1.0f);
    // The remainder stays small: below 20 gold, which is 0.0002 of the big mission, plus at most
    // one more kill.
    EXPECT_LT(missions->pendingGold(), 20.0f + 3.0f);
}

// A mission of amount 0 loads, shows no number, and is done by any positive amount: its
// progress cannot be a share of 0.
TEST_F(DailyMissionsTest, AMissionOfAmountZeroCompletesOnAnyPositiveAmount) {
    Build({Mission(MissionType::CompleteLevels, 0, 12), Mission(MissionType::EarnGold, 0, 12),
           Mission(MissionType::EarnGold, 1000, 12)});
    // Nothing, or less than nothing, moves it.
    missions->ProgressOnMission(MissionType::CompleteLevels, 0);
    // Zero and negative amounts are tried first, because the next positive one fills the mission
    // for good.
    missions->ProgressOnMission(MissionType::CompleteLevels, -3);
    EXPECT_FLOAT_EQ(missions->Progress(0), 0.0f);
    missions->ProgressOnMission(MissionType::CompleteLevels, 1);
    EXPECT_FLOAT_EQ(missions->Progress(0), 1.0f);
    EXPECT_TRUE(missions->CanClaim(0));
    // Gold: a fraction of a coin is enough for it, and the other mission counts as before.
    progressed.clear();
    // One earning meets two gold missions: the one of amount 0 is filled at once, while the one of
    // 1000 still shows no progress. The type is announced once, not once per mission.
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, glm::vec3(0.0f), 0, 0.25f);
    EXPECT_FLOAT_EQ(missions->Progress(1), 1.0f);
    EXPECT_FLOAT_EQ(missions->Progress(2), 0.0f);
    EXPECT_EQ(progressed, std::vector<MissionType>{MissionType::EarnGold});
    for (float p : {missions->Progress(0), missions->Progress(1), missions->Progress(2)}) {
        // A plain division by the amount would give infinity, or NaN for 0 / 0.
        EXPECT_TRUE(std::isfinite(p));
    }
    const std::string zero = R"({"hoursBetweenDailyMissionsResets": 20,
        "mainReward": {"amount": 60, "type": "Gem", "sprite": "gem"},
        "missions": [{"missionType": "EarnGold", "title": "a", "preDescription": "b", "amount": 0,
                      "postDescription": "c", "reward": {"amount": 9, "type": "Gold", "sprite": "coin"}}]})";
    // The parser accepts an amount of 0 as well. The lowest value it refuses in the test below is
    // -1.
    auto loaded = ParseDailyMissionsData(zero, "m.json");
    ASSERT_TRUE(loaded) << loaded.error().ToString();
    EXPECT_EQ(loaded.value().missions[0].id(), "EarnGold0");
}

TEST(DailyMissionsDataTest, BadFilesAreOneClearError) {
    const std::string good = R"({"hoursBetweenDailyMissionsResets": 20,
        "mainReward": {"amount": 60, "type": "Gem", "sprite": "gem"},
        "missions": [{"missionType": "EarnGold", "title": "a", "preDescription": "b", "amount": 5,
                      "postDescription": "c", "reward": {"amount": 9, "type": "Gold", "sprite": "coin"}}]})";
    // The unchanged text must load first, so that each failure below can only come from its one
    // replacement.
    auto ok = ParseDailyMissionsData(good, "m.json");
    ASSERT_TRUE(ok) << ok.error().ToString();
    EXPECT_EQ(ok.value().missions[0].id(), "EarnGold5");
    const struct {
        std::string from;
        std::string to;
        const char* path;
    } faults[] = {
        {"\"amount\": 5", "\"amount\": -1", "/missions/0/amount"},
        {"\"EarnGold\"", "\"SpendGold\"", "/missions/0/missionType"},
        {"\"type\": \"Gold\"", "\"type\": 1", "/missions/0/reward/type"},
        {"20,", "-1,", "/hoursBetweenDailyMissionsResets"},
        {"\"amount\": 60", "\"amount\": 6e9", "/mainReward/amount"},
        {"\"title\": \"a\"", "\"title\": \"\"", "/missions/0/title"},
        {"\"sprite\": \"gem\"", "\"sprite\": \"gem\", \"extra\": 1", "/mainReward/extra"},
    };
    for (const auto& f : faults) {
        std::string text = good;
        // Replaces the first match only, in a fresh copy for each row. The searched text must
        // occur in the good file, since replace throws when given find's npos.
        text.replace(text.find(f.from), f.from.size(), f.to);
        auto bad = ParseDailyMissionsData(text, "m.json");
        ASSERT_FALSE(bad) << f.to;
        // The error must name the exact field, with list rows counted from 0. An unknown field is
        // an error too, and so is 6e9, which does not fit a 32-bit int.
        EXPECT_EQ(bad.error().path, f.path) << bad.error().ToString();
        EXPECT_EQ(bad.error().file, "m.json");
    }
    // Text that is not complete JSON has no field to name, so only the refusal is checked. The
    // next text is valid JSON but has no reset period.
    EXPECT_FALSE(ParseDailyMissionsData("{", "m.json"));
    EXPECT_FALSE(ParseDailyMissionsData(
        R"({"mainReward": {"amount": 1, "type": "Gem", "sprite": "g"}, "missions": []})",
        "m.json"));
}

// From level 2 on no battle finishes, so only gold moves a mission: every shipped mission asks
// for gold, each its own (no two share an id and so a progress), in rising amounts.
TEST(DailyMissionsDataTest, EveryShippedMissionCanBeFinishedAtAnyLevel) {
    // The shipped assets are looked up under this variable's directory, or under the working
    // directory when it is not set.
    const char* source = std::getenv("MD_SOURCE_DIR");
    const auto shipped = LoadDailyMissionsData(std::string(source ? source : ".") + "/assets");
    ASSERT_TRUE(shipped) << shipped.error().ToString();
    const auto& missions = shipped.value().missions;
    // With an empty list the loop below would pass without checking a single mission.
    ASSERT_FALSE(missions.empty());
    int previous = 0;
    for (const DailyMission& mission : missions) {
        EXPECT_EQ(mission.missionType, MissionType::EarnGold) << mission.id();
        // Strictly greater, starting from 0, so the amounts are positive and all different. As the
        // type is the same throughout, the ids differ too.
        EXPECT_GT(mission.amount, previous) << mission.id();
        previous = mission.amount;
    }
}

}  // namespace
