/*
 * Takes a login reward track through claiming, waiting and finishing under a fake clock, and
 * checks the payments, analytics events and reminders that result. Each track test calls Build
 * with its own rewards, then moves the clock with Forward and asks CheckStatus or ClaimReward. No
 * frame runs in between, so the answers have to come from the clock at the time of the call. The
 * last two tests need no scene and check the reminder arithmetic and the parser's errors.
 */
#include "retention/login_rewards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "retention_fixture.h"

namespace {

using State = LoginRewards::State;
using Type = LoginReward::RewardType;

// The component points at the data member here, and rewards stays null until Build has run, so a
// test must call Build first.
class LoginRewardsTest : public RetentionTest {
protected:
    // Fills the table before the scene loads, because the component is already at work during the
    // load and sends its start reminder then. The default of 20 hours is the 72000 seconds that
    // the tests count with.
    void Build(std::vector<LoginReward> track, float hours = 20.0f) {
        data.hoursBetweenLoginRewards = hours;
        data.loginRewards = std::move(track);
        Load([this](engine::Scene& s) {
            rewards = &s.CreateGameObject("LoginRewards").AddComponent<LoginRewards>();
            rewards->loginRewardsData = &data;
        });
        // Set once the first frame is over, so that waits are counted from exactly 10:00:00.
        clock->Set(At({2026, 6, 1, 10, 0, 0, 0}));
    }

    // Counts events by exact name, so an expected 1 also shows that a claim was not reported
    // twice.
    int DesignEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->events) n += e.name == name ? 1 : 0;
        return n;
    }

    LoginRewardsData data;
    LoginRewards* rewards = nullptr;
};

TEST_F(LoginRewardsTest, TheFirstRewardIsReadyAtOnceAndTheNextAfterTheWait) {
    Build({{Type::Gold, "coin", 100}, {Type::Gem, "gem", 12}, {Type::Gold, "coin", 300}});
    ASSERT_EQ(reminders.size(), 1u) << "every start asks for a reminder";
    EXPECT_EQ(reminders[0], glm::vec3(24.0f, 0.0f, 0.0f)) << "no claim yet: the date is now";
    EXPECT_EQ(rewards->CheckStatus().state, State::Ready);
    ASSERT_TRUE(rewards->ClaimReward());
    EXPECT_EQ(rewards->Day(), 1);
    EXPECT_EQ(DesignEvents("DailyLoginRewardClaimedDay1"), 1);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].type, Game::CurrencyType::Gold);
    // The coin count is separate from the amount: 100 gold come as 30 coins, and the gem reward
    // further down as 5.
    EXPECT_EQ(payments[0].coins, 30);
    EXPECT_FLOAT_EQ(payments[0].amount, 100.0f);
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[1], glm::vec3(24.0f, 0.0f, 0.0f));
    EXPECT_FALSE(rewards->ClaimReward()) << "the next one waits";
    EXPECT_EQ(payments.size(), 1u);

    // Each row moves the clock on from the row before. After 0.5 s there are 71999.5 s left, cut
    // to 71999; the second row brings the total to 3600 s and leaves 68400. At exactly 72000 s the
    // state is still Waiting with 0 seconds left, and the next half second makes it Ready.
    const struct {
        double after;
        State state;
        int left;
    } waits[] = {{0.5, State::Waiting, 71999},
                 {3599.5, State::Waiting, 68400},
                 {71999.0 - 3600.0, State::Waiting, 1},
                 {1.0, State::Waiting, 0},
                 {0.5, State::Ready, 0}};
    for (const auto& w : waits) {
        Forward(w.after);
        const LoginRewards::Status status = rewards->CheckStatus();
        EXPECT_EQ(status.state, w.state) << w.left;
        EXPECT_EQ(status.secondsLeft, w.left);
    }
    ASSERT_TRUE(rewards->ClaimReward());
    EXPECT_EQ(payments.back().type, Game::CurrencyType::Gem);
    EXPECT_EQ(payments.back().coins, 5);
    EXPECT_EQ(DesignEvents("DailyLoginRewardClaimedDay2"), 1);
}

TEST_F(LoginRewardsTest, TheLastRewardFinishesTheTrackForGood) {
    Build({{Type::Gem, "gem", 10}, {Type::AdSkip, "play", 1}});
    ASSERT_TRUE(rewards->ClaimReward());
    // One second more than the wait, because the reward is not yet ready at exactly 72000 s.
    Forward(72001.0);
    ASSERT_TRUE(rewards->ClaimReward());
    EXPECT_EQ(DesignEvents("DailyLoginRewardClaimedDay2"), 1);
    EXPECT_EQ(payments.size(), 1u) << "an ad skip pays no currency";
    for (double later : {0.0, 72001.0, 10.0 * 86400.0}) {
        Forward(later);
        EXPECT_EQ(rewards->CheckStatus().state, State::Finished);
        EXPECT_FALSE(rewards->ClaimReward());
    }
    // Even a day count lowered by hand does not reopen it in this run.
    PlayerPrefKeys::SetLoginRewardsDay(0);
    EXPECT_EQ(rewards->CheckStatus().state, State::Finished);
    EXPECT_EQ(payments.size(), 1u);
}

// The day is stored before Build so that the component finds it when it loads. Day 40 is cut to 1,
// the length of this track, and that counts as finished.
TEST_F(LoginRewardsTest, AStoredDayBeyondTheTrackReadsFinished) {
    PlayerPrefKeys::SetLoginRewardsDay(40);
    Build({{Type::Gem, "gem", 10}});
    EXPECT_EQ(rewards->Day(), 1);
    EXPECT_EQ(rewards->CheckStatus().state, State::Finished);
}

// With the clock set back three days the claim lies in the future, so 72000 + 259200 = 331200 s
// remain and no warning is logged. A stored date years ahead, or text that is no possible date, is
// not counted from: the full 72000 s start again.
TEST_F(LoginRewardsTest, ClockFaultsLengthenTheWaitOrStartItAgain) {
    Build({{Type::Gold, "coin", 100}, {Type::Gold, "coin", 100}});
    rewards->ClaimReward();
    Forward(-3.0 * 86400.0);
    EXPECT_EQ(rewards->CheckStatus().secondsLeft, 72000 + 3 * 86400);
    EXPECT_FALSE(Warned("LastLoginRewardClaimDate"));
    engine::Prefs().SetString(PlayerPrefKeys::LastLoginRewardClaimDate, "01/01/2031 00:00:00");
    const LoginRewards::Status status = rewards->CheckStatus();
    EXPECT_EQ(status.state, State::Waiting);
    EXPECT_EQ(status.secondsLeft, 72000);
    EXPECT_TRUE(Warned("LastLoginRewardClaimDate"));
    engine::Prefs().SetString(PlayerPrefKeys::LastLoginRewardClaimDate, "13/45/2026 99:00:00");
    EXPECT_EQ(rewards->CheckStatus().secondsLeft, 72000);
}

// There are four rewards for three edges, so one is still unclaimed after the last round. Without
// it the third claim would finish the track, and the closing check for 71999 s would fail.
TEST_F(LoginRewardsTest, TheTrackRunsAtTheClocksEdges) {
    Build({{Type::Gold, "coin", 100},
           {Type::Gold, "coin", 100},
           {Type::Gold, "coin", 100},
           {Type::Gold, "coin", 100}});
    // The start of Unix time, the last second that fits a signed 32-bit Unix time, and the day
    // after 28 February in a century year that has no leap day.
    const engine::DateTimeFields edges[] = {
        {1970, 1, 1, 0, 0, 0, 0}, {2038, 1, 19, 3, 14, 7, 0}, {2100, 3, 1, 0, 0, 0, 0}};
    int day = 0;
    for (const auto& edge : edges) {
        engine::Prefs().DeleteKey(PlayerPrefKeys::LastLoginRewardClaimDate);
        clock->Set(At(edge));
        // A first read of the date at this edge starts the wait from now (day 1 is ready at once).
        const LoginRewards::Status first = rewards->CheckStatus();
        EXPECT_EQ(first.state, day == 0 ? State::Ready : State::Waiting) << edge.year;
        EXPECT_EQ(first.secondsLeft, day == 0 ? 0 : 72000) << edge.year;
        Forward(day == 0 ? 0.0 : 72001.0);
        ASSERT_TRUE(rewards->ClaimReward()) << edge.year;
        ++day;
        Forward(1.0);
        EXPECT_EQ(rewards->CheckStatus().secondsLeft, 71999) << edge.year;
    }
    EXPECT_EQ(rewards->Day(), 3);
}

// The result is 86400 s less the elapsed time, split into hours, minutes and seconds. For 3661.5 s
// that leaves 82738.5 s, which is 22 h, 58 min and 58 s with the half second cut. Past a full day
// the hours turn negative, and a claim in the future gives more than 24.
TEST(LoginRewardsReminderTest, TheStartReminderIsADayAfterTheLastClaim) {
    const struct {
        double elapsed;
        glm::vec3 when;
    } cases[] = {{0.0, {24, 0, 0}},    {3661.5, {22, 58, 58}}, {86399.0, {0, 0, 1}},
                 {86400.0, {0, 0, 0}}, {90000.0, {-1, 0, 0}},  {-3600.0, {25, 0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(LoginRewards::ReminderAfter(c.elapsed), c.when) << c.elapsed;
}

// An amount of 0 is accepted for AdSkip in the valid text but refused for Gold. The amount must
// also be whole, and 1e40 is more than a float, the type of the hours, can hold.
TEST(LoginRewardsDataTest, BadFilesAreOneClearError) {
    const std::string good = R"({"hoursBetweenLoginRewards": 20, "loginRewards": [
        {"rewardType": "Gold", "rewardSprite": "coin", "rewardAmount": 100},
        {"rewardType": "AdSkip", "rewardSprite": "play", "rewardAmount": 0}]})";
    auto ok = ParseLoginRewardsData(good, "l.json");
    ASSERT_TRUE(ok) << ok.error().ToString();
    EXPECT_EQ(ok.value().loginRewards.size(), 2u);
    const struct {
        std::string from;
        std::string to;
        const char* path;
    } faults[] = {
        {"\"rewardAmount\": 100", "\"rewardAmount\": 0", "/loginRewards/0/rewardAmount"},
        {"\"rewardAmount\": 100", "\"rewardAmount\": 1.5", "/loginRewards/0/rewardAmount"},
        {"\"Gold\"", "\"Diamonds\"", "/loginRewards/0/rewardType"},
        {"20,", "1e40,", "/hoursBetweenLoginRewards"},
        {"\"coin\"", "7", "/loginRewards/0/rewardSprite"},
    };
    for (const auto& f : faults) {
        std::string text = good;
        // Only the first match is replaced, so the reward faults land in entry 0, as their paths
        // expect.
        text.replace(text.find(f.from), f.from.size(), f.to);
        auto bad = ParseLoginRewardsData(text, "l.json");
        ASSERT_FALSE(bad) << f.to;
        EXPECT_EQ(bad.error().path, f.path) << bad.error().ToString();
    }
    EXPECT_FALSE(ParseLoginRewardsData(R"({"loginRewards": []})", "l.json"));
}

}  // namespace
