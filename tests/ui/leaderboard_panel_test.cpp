// The leaderboard on the real scene: a climb's set-up, its steps and its finish check, the build
// pass of the first show, first place and the leagues, the climb after a won level and the
// board opened from the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "retention/climb_schedule.h"
#include "retention/leaderboard_climb.h"
#include "services/debug_options.h"
#include "tests/support/scene_harness.h"
#include "ui/leaderboard_builder.h"
#include "ui/rate_us_panel.h"

namespace {

using Game::GameState;
using Retention::PlayerRankData;
using test_support::SceneHarness;

// Fixture for tests that play the leaderboard in a booted scene. A test adjusts the harness's
// settings first, calls Boot, then starts a climb directly with Climb, through the rank system, or
// through play. Harness time is then run forward, and the board, the end-action count and the
// stored preferences are compared with what the climb should leave.
class LeaderboardTest : public ::testing::Test {
protected:
    // Builds the scene, goes to the menu and fetches the panels from it. Settings such as pool
    // size, leagues or gold per climb are changed before this call. It can run again after
    // harness.TearDown, which is how the tests imitate a new launch.
    void Boot() {
        harness.Build();
        harness.BootToMenu();
        board = harness.scene().leaderboard.panel.Get();
        ranks = harness.scene().leaderboard.rankSystem.Get();
        leagueUp = harness.scene().leaderboard.leagueUp.Get();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(ranks, nullptr);
        ASSERT_NE(leagueUp, nullptr);
    }
    // The board shown (its first show builds it) and a climb started right after, as the rank
    // system does it.
    void Climb(const PlayerRankData& data) {
        board->ShowPanel();
        board->StartLeaderboard(data, [this] { ++finished; });
    }
    // Asks for activeInHierarchy, so a close button that is itself switched on still counts as
    // hidden while a parent is off.
    bool CloseShown() const { return board->closeButton->activeInHierarchy(); }
    // The default of -1 marks a key that was never written, so a test can tell "nothing stored"
    // from a stored 0.
    int StoredInt(const char* key) const { return engine::Prefs().GetInt(key, -1); }
    glm::vec3 PlayerWorld() const { return board->player->transform().position(); }
    // Slot positions are local to the scrolling content, so they are turned into world space
    // before being compared with PlayerWorld.
    glm::vec3 SlotWorld(int s) const {
        return board->content->TransformPoint(
            board->leaderboardItemData[static_cast<size_t>(s)].position);
    }

    SceneHarness harness;
    // Plain pointers to objects of the current scene, which the fixture doesn't own. After a
    // TearDown they must be fetched again by Boot before use.
    UI::LeaderboardPanel* board = nullptr;
    UI::PlayerRankSystem* ranks = nullptr;
    UI::LeagueUpPanel* leagueUp = nullptr;
    // Counts calls of the end action, so a test can tell a second call from the first. Boot
    // doesn't reset it.
    int finished = 0;
};

TEST_F(LeaderboardTest, AZeroPlaceClimbHighlightsNothingAndChecksAfterBothWaits) {
    Boot();
    // The values are the start rank, the end rank, the score at the start and the score gained.
    // Equal ranks make a climb of zero places.
    Climb({50, 50, 100, 0});
    EXPECT_EQ(board->player->rank, 50);
    harness.Run(0.5f);
    EXPECT_FLOAT_EQ(board->player->transform().localScale().x, 1.0f) << "nothing to highlight";
    // 0.5 + 1.35 = 1.85 s, just short of the 1.95 s at which the check is due; the next 0.15 s
    // brings the total to 2.0 s, just past it.
    harness.Run(1.35f);  // 0.95 s + 1 s, less a frame or two
    EXPECT_EQ(board->finishChecks(), 0);
    EXPECT_FALSE(CloseShown());
    harness.Run(0.15f);
    EXPECT_EQ(board->finishChecks(), 1);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_TRUE(CloseShown());
    EXPECT_EQ(finished, 0) << "the end action waits for the continue button";
    harness.Tap("leaderboardContinue");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(board->gameObject().activeSelf());
}

TEST_F(LeaderboardTest, TheBuildPassOfTheFirstShowNeverFinishesTheClimbAfterIt) {
    Boot();
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 150);
    // The rank is written after Boot, so Init is called again to take it up. A test that stores
    // its rank before Boot doesn't need this.
    ranks->Init();
    // The first show of the run: the build pass (a zero-place climb) starts, then the real one
    // (rate 1: 25 places at least, well over the build pass's 1.95 s).
    ranks->UpdateLeaderboard(1.0f, [this] { ++finished; });
    ASSERT_TRUE(board->IsInit());
    ASSERT_TRUE(board->IsShown());
    // 2.3 s lies past the build pass's 1.95 s but inside the real climb, so a check left over from
    // the build pass would be counted here.
    harness.Run(2.3f);
    EXPECT_EQ(board->finishChecks(), 0) << "the build pass's check would have come at 1.95 s";
    EXPECT_FALSE(board->IsFinished());
    EXPECT_FALSE(CloseShown());
    // The continue button does nothing while the climb runs, even if reached.
    board->continueButton->onClick.Raise();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(board->gameObject().activeSelf());
    ASSERT_TRUE(harness.RunUntil([this] { return board->finishChecks() > 0; }, 10.0f));
    EXPECT_EQ(board->finishChecks(), 1);
    // Three more seconds are longer than the 1.95 s of a zero-place climb, so a delayed second
    // check would show up in the count.
    harness.Run(3.0f);
    EXPECT_EQ(board->finishChecks(), 1) << "one finish check per climb";
    // The row the player sees and the rank system's own values must agree once the climb is over.
    EXPECT_EQ(board->player->rank, ranks->currentRank());
    EXPECT_EQ(board->player->score, ranks->playerScore());
    harness.Tap("leaderboardContinue");
    EXPECT_EQ(finished, 1);
}

TEST_F(LeaderboardTest, ScrollStepsKeepTheRanksInOrderAndRecycleTheBottomRow) {
    Boot();
    Climb({100, 90, 200, 30});
    const int n = static_cast<int>(board->leaderboardItems.size());
    ASSERT_TRUE(harness.RunUntil([this] { return board->finishChecks() > 0; }, 10.0f));
    EXPECT_EQ(board->player->rank, 90);
    // Ranks are read from the top slot down. The player stands at playerIndex with rank 90, so the
    // slot above must show 89 and the one below 91.
    const std::vector<int> shown = board->ShownRanks();
    for (int s = 0; s < n; ++s)
        EXPECT_EQ(shown[static_cast<size_t>(s)], 90 + s - board->playerIndex) << "slot " << s;
    // Ten recycled rows, each at its slot again.
    for (int s = 0; s < n; ++s) {
        // The list must stay in slot order while rows are recycled: item s has to sit at slot s,
        // not just hold the right rank. The half unit of tolerance allows for small differences in
        // the final position.
        const glm::vec3 at =
            board->leaderboardItems[static_cast<size_t>(s)]->transform().localPosition();
        EXPECT_NEAR(at.y, board->leaderboardItemData[static_cast<size_t>(s)].position.y, 0.5f)
            << "slot " << s;
    }
    // The 200 points at the start plus the 30 gained.
    EXPECT_EQ(board->player->score, 230);
}

TEST_F(LeaderboardTest, NearTheTopThePlayerStandsOnTheSlotOfTheirRank) {
    // A small board with the player normally on slot 1. Rank 2 fits there with rank 1 above it,
    // but for rank 1 the row above would be rank 0, so the player has to stand on slot 0.
    harness.leaderboard.poolSize = 5;
    harness.leaderboard.playerIndex = 1;
    Boot();
    struct Case {
        int startRank;
        int endRank;
        int slotAtStart;
        int slotAtEnd;
        int topRank;
    };
    // In the last case, from rank 2 to rank 1, the player's row moves up from slot 1 to slot 0
    // while the list stays put, because rank 1 is already in the top row.
    for (const Case& c : std::vector<Case>{{2, 2, 1, 1, 1}, {1, 1, 0, 0, 1}, {2, 1, 1, 0, 1}}) {
        // Cases without a change of rank gain no score; the other gains 10.
        Climb({c.startRank, c.endRank, 300, c.startRank == c.endRank ? 0 : 10});
        EXPECT_EQ(board->playerIndex, c.slotAtStart) << "start rank " << c.startRank;
        EXPECT_EQ(board->leaderboardItems.front()->rank, c.topRank) << "start rank " << c.startRank;
        ASSERT_TRUE(harness.RunUntil([this] { return !board->IsClimbing(); }, 6.0f));
        EXPECT_EQ(board->playerIndex, c.slotAtEnd) << "start rank " << c.startRank;
        const glm::vec3 at = PlayerWorld();
        EXPECT_NEAR(at.y, SlotWorld(c.slotAtEnd).y, 0.5f) << "start rank " << c.startRank;
        // Nothing scrolled: the top row still shows rank 1.
        EXPECT_EQ(board->leaderboardItems.front()->rank, 1) << "start rank " << c.startRank;
        // Reaching first place can bring up the league-up panel, whose button is locked for half a
        // second. The 0.6 s wait outlasts that lock before the tap.
        if (leagueUp->IsShown()) {
            harness.Run(0.6f);
            harness.Tap("leagueUpContinue");
        }
        // A board still open after its climb is closed here, so the next case shows it afresh.
        if (board->gameObject().activeSelf() && board->IsFinished())
            harness.Tap("leaderboardContinue");
        // A climb near the top changes playerIndex itself. Without this reset, the case starting
        // at rank 2 would inherit slot 0 from the rank 1 case before it.
        board->playerIndex = board->defaultPlayerIndex();
    }
}

TEST_F(LeaderboardTest, ThePlayersScoreCountsUpAlongsideTheClimb) {
    Boot();
    Climb({30, 20, 100, 20});
    const auto score = [this] { return board->player->score; };
    EXPECT_EQ(score(), 100);
    // The score is sampled at 0.22 s, 0.52 s and 0.92 s: still 100 during the delay, then between
    // 100 and 120 while the climb runs, then exactly 120 with the counting over.
    harness.Run(0.22f);
    EXPECT_EQ(score(), 100) << "the row's delay";
    harness.Run(0.3f);
    EXPECT_GT(score(), 100);
    EXPECT_LT(score(), 120);
    EXPECT_TRUE(board->IsClimbing());
    harness.Run(0.4f);
    EXPECT_EQ(score(), 120);
    EXPECT_FALSE(board->player->IsCountingScore());
}

TEST_F(LeaderboardTest, ADropPastFirstPlacePromotesOnceAndLocksTheLeagueUpButton) {
    Boot();
    // At rate 1 a climb covers at least 25 places, far more than the three above rank 4, so the
    // end rank has to stop at 1.
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 4);
    ranks->Init();
    ranks->UpdateLeaderboard(1.0f, [this] { ++finished; });
    // The new rank is stored as soon as the climb is requested, before its animation has run.
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 1);
    ASSERT_TRUE(harness.RunUntil([this] { return leagueUp->IsShown(); }, 8.0f));
    EXPECT_EQ(board->player->rank, 1);
    // Leagues are stored by index from 0, so 1 is Silver, the league after Bronze. A second
    // promotion would leave 2 here.
    EXPECT_EQ(StoredInt(PlayerPrefKeys::League), 1) << "promoted exactly once";
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 200) << "back to the start rank";
    EXPECT_EQ(ranks->currentRank(), 200);
    EXPECT_FALSE(CloseShown()) << "first place closes through the league-up panel";
    EXPECT_EQ(leagueUp->newLeagueName->text(), "Silver League");
    EXPECT_EQ(leagueUp->oldLeagueName->text(), "Bronze League");
    EXPECT_TRUE(leagueUp->animator->IsInState("LeagueUp"));
    // Locked for half a second of real time, whatever the game's time scale.
    engine::Time::SetTimeScale(0.0f);
    // The two runs end at 0.45 s and 0.55 s, one on each side of the half-second lock. PointOf
    // gives no value while the button can't be tapped.
    harness.Run(0.45f);
    EXPECT_FALSE(harness.PointOf("leagueUpContinue").has_value());
    harness.Run(0.1f);
    ASSERT_TRUE(harness.PointOf("leagueUpContinue").has_value());
    // The time scale is shared by the whole engine, so it goes back to 1 before the test
    // continues.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(finished, 0);
    // This one tap runs the climb's end action and closes the board as well. The league must still
    // be 1 afterwards, so closing the panel doesn't promote again.
    harness.Tap("leagueUpContinue");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(StoredInt(PlayerPrefKeys::League), 1);
    // The board shows the new league the next time it is shown.
    harness.Tap("leaderboardButton");
    EXPECT_EQ(harness.scene().leaderboard.leagueSystem->leagueNameText->text(), "Silver League");
}

TEST_F(LeaderboardTest, InTheLastLeagueFirstPlaceChangesNothingStoredAndClosesTheBoard) {
    // With three leagues the last index is 2, the value stored on the next line, so there is no
    // league left to be promoted to.
    harness.leagues.leagueData.resize(3);
    engine::Prefs().SetInt(PlayerPrefKeys::League, 2);
    Boot();
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 3);
    ranks->Init();
    ranks->UpdateLeaderboard(1.0f, [this] { ++finished; });
    // Nothing is tapped here: in the last league the board closes by itself and runs the end
    // action.
    ASSERT_TRUE(harness.RunUntil([this] { return finished > 0; }, 8.0f));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(leagueUp->IsShown());
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(StoredInt(PlayerPrefKeys::League), 2);
    // The league stays as it was, but the rank still goes from first place back to the start rank
    // of 200.
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 200);
}

TEST_F(LeaderboardTest, ALeagueWithoutATranslationShowsItsOwnName) {
    // Index 1 is the league reached from the first one, so the changed name must appear as the new
    // league while the old one still reads Bronze.
    harness.leagues.leagueData[1].leagueName = "Moon League";
    Boot();
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 2);
    ranks->Init();
    // No end action is passed; the test stops with the league-up panel open and doesn't close it.
    ranks->UpdateLeaderboard(0.5f, nullptr);
    ASSERT_TRUE(harness.RunUntil([this] { return leagueUp->IsShown(); }, 8.0f));
    EXPECT_EQ(leagueUp->newLeagueName->text(), "Moon League");
    EXPECT_EQ(leagueUp->oldLeagueName->text(), "Bronze League");
}

TEST_F(LeaderboardTest, AWonLevelClimbsBetweenTheRewardAndTheMenuOnce) {
    Boot();
    harness.StartBattle();
    harness.Run(1.0f);
    // Wins the level through the debug option, so the test needn't play the battle out.
    DebugOptions{harness.scene().battlefield.gameplayController.Get()}.NextLevel();
    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    ASSERT_TRUE(
        harness.RunUntil([this] { return harness.PointOf("noThanksButton").has_value(); }, 5.0f));
    harness.Tap("noThanksButton");
    EXPECT_TRUE(board->IsShown());
    EXPECT_EQ(ranks->climbs(), 1);
    EXPECT_LT(StoredInt(PlayerPrefKeys::PlayerRank), 200);
    EXPECT_GT(StoredInt(PlayerPrefKeys::PlayerScore), 50);
    harness.Run(1.0f);
    EXPECT_EQ(harness.gameManager().CurrentGameState, GameState::FinishSuccess)
        << "the board plays before the menu";
    ASSERT_TRUE(harness.RunUntil(
        [this] { return harness.PointOf("leaderboardContinue").has_value(); }, 8.0f));
    harness.Tap("leaderboardContinue");
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    // Keeps the menu running for a while, since opening it can start a climb of its own. The count
    // must stay at the win's one.
    harness.Run(2.0f);
    EXPECT_EQ(ranks->climbs(), 1) << "one climb for one win";
    EXPECT_FALSE(board->gameObject().activeSelf());
}

TEST_F(LeaderboardTest, TheDebugReturnToTheMenuSkipsTheClimb) {
    Boot();
    harness.StartBattle();
    harness.Run(1.0f);
    DebugOptions{harness.scene().battlefield.gameplayController.Get()}.NextLevel();
    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    // Leaves the success screen directly, without tapping the reward's button, which is where the
    // win's climb would start.
    harness.gameManager().ReturnMenu();
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    harness.Run(3.0f);
    EXPECT_EQ(ranks->climbs(), 0);
    // The -1 shows that no rank was ever stored, so not even a silent climb took place.
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), -1);
}

TEST_F(LeaderboardTest, TheMenuOpensTheBoardToLookAtAndItClosesAtOnce) {
    // Stored before Boot, so the rank system picks both values up at launch and no extra Init is
    // needed.
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 77);
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerScore, 321);
    Boot();
    harness.Tap("leaderboardButton");
    EXPECT_TRUE(board->IsShown());
    // Opened from the menu the board has no climb to play, so it counts as finished at once and
    // can be closed.
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(board->player->rank, 77);
    EXPECT_EQ(board->player->score, 321);
    // The row just below the player has one point less: 321 - 1 = 320.
    EXPECT_EQ(board->leaderboardItems[static_cast<size_t>(board->playerIndex + 1)]->score, 320);
    harness.Step();
    harness.Tap("leaderboardContinue");
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(harness.gameManager().CurrentGameState, GameState::Menu);
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 77);
    EXPECT_EQ(ranks->climbs(), 0);
}

TEST_F(LeaderboardTest, SwitchedOffTheWinGoesStraightToTheMenu) {
    // The switch belongs to the level's tuning. It removes the menu button as well as the climb
    // after a win.
    harness.tuning.level1->isLeaderboardActive = false;
    Boot();
    EXPECT_FALSE(harness.PointOf("leaderboardButton").has_value());
    harness.StartBattle();
    harness.Run(1.0f);
    DebugOptions{harness.scene().battlefield.gameplayController.Get()}.NextLevel();
    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    ASSERT_TRUE(
        harness.RunUntil([this] { return harness.PointOf("noThanksButton").has_value(); }, 5.0f));
    harness.Tap("noThanksButton");
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    EXPECT_EQ(ranks->climbs(), 0);
}

// Gold the battles credited, kept in the save, earns one climb when the menu opens: its places
// grow with the gold (a rate of earned / 4 goldPerClimb, from 0.2 to 1), and the count starts
// again. Less than goldPerClimb waits for a later opening.
TEST_F(LeaderboardTest, GoldFromTheBattlesEarnsAClimbWhenTheMenuOpens) {
    struct Case {
        float earned;
        bool climbs;
        float rate;
    };
    // With goldPerClimb at 1000 the rate is earned / 4000: 1000 gives 0.25 and 2000 gives 0.5,
    // while 9000 would give 2.25 and is held at 1. 999 is one short of a climb.
    const Case cases[] = {{999.0f, false, 0.0f},
                          {1000.0f, true, 0.25f},
                          {2000.0f, true, 0.5f},
                          {9000.0f, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earned);
        // Clears the previous case's scene and stored values, so the climb counts start from
        // nothing. Boot then fetches the pointers for the new scene.
        harness.TearDown();
        harness.ResetStores();
        harness.leaderboard.goldPerClimb = 1000.0f;
        engine::Prefs().SetFloat(PlayerPrefKeys::GoldSinceLastClimb, c.earned);
        Boot();
        harness.Run(0.5f);
        EXPECT_EQ(ranks->climbs(), c.climbs ? 1 : 0);
        EXPECT_EQ(board->IsShown(), c.climbs) << "the board plays over the menu at once";
        EXPECT_EQ(StoredInt(PlayerPrefKeys::LeaderboardClimbs), c.climbs ? 1 : -1);
        // A climb uses up the whole count, even the surplus of the 9000 case; without a climb the
        // gold stays as it was.
        EXPECT_FLOAT_EQ(Retention::ClimbSchedule::Earned(), c.climbs ? 0.0f : c.earned);
        // Must come before lastClimb is dereferenced, because a case without a climb has none to
        // read.
        if (!c.climbs) continue;
        const PlayerRankData climb = *ranks->lastClimb();
        const glm::ivec2 places = harness.leaderboard.rankIncrease;
        const float span = static_cast<float>(places.y - places.x) * c.rate;
        // Climbing lowers the rank number, so start minus end is the count of places gained: 200
        // to 170 would be 30.
        const int drop = climb.startRank - climb.endRank;
        // The rate scales only the part above the smallest increase. The spread factors set the
        // lower and upper limits of that part, which is cut to a whole number before places.x is
        // added.
        EXPECT_GE(drop,
                  static_cast<int>(Retention::LeaderboardClimb::kMinSpread * span) + places.x);
        EXPECT_LE(drop,
                  static_cast<int>(Retention::LeaderboardClimb::kMaxSpread * span) + places.x);
        ASSERT_TRUE(harness.RunUntil(
            [this] { return harness.PointOf("leaderboardContinue").has_value(); }, 8.0f));
        harness.Tap("leaderboardContinue");
        EXPECT_FALSE(board->gameObject().activeSelf());
        EXPECT_EQ(harness.gameManager().CurrentGameState, GameState::Menu);
    }
}

// Kills count as they are credited, also through a restart; the won level's climb is the only
// climb of the menu opening after it, and it leaves the count for a later opening.
TEST_F(LeaderboardTest, KillsCountTowardsTheClimbAndAWinClimbsOnlyOnce) {
    harness.leaderboard.goldPerClimb = 50.0f;
    Boot();
    harness.StartBattle();
    // 30 + 25 = 55 gold passes the 50 needed for a climb. The 500 gems between them must not
    // count.
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, glm::vec3(0.0f), 0, 30.0f);
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gem, glm::vec3(0.0f), 0, 500.0f);
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, glm::vec3(0.0f), 0, 25.0f);
    EXPECT_FLOAT_EQ(Retention::ClimbSchedule::Earned(), 55.0f) << "gold only";
    DebugOptions{harness.scene().battlefield.gameplayController.Get()}.NextLevel();
    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    ASSERT_TRUE(
        harness.RunUntil([this] { return harness.PointOf("noThanksButton").has_value(); }, 5.0f));
    harness.Tap("noThanksButton");
    ASSERT_TRUE(harness.RunUntil(
        [this] { return harness.PointOf("leaderboardContinue").has_value(); }, 8.0f));
    harness.Tap("leaderboardContinue");
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    harness.Run(2.0f);
    EXPECT_EQ(ranks->climbs(), 1) << "the win's climb is this opening's";
    EXPECT_FALSE(board->gameObject().activeSelf());
    // The 55 gold would have been enough for a climb at this opening, but the win's climb took its
    // place, so the count is untouched.
    EXPECT_FLOAT_EQ(Retention::ClimbSchedule::Earned(), 55.0f);
    // The game closed and opened again: the kept gold earns its climb at the launch's menu.
    harness.TearDown();
    // The stores aren't reset this time, so the 55 gold survives. climbs() starts again with the
    // new scene and reads 1, while the stored LeaderboardClimbs reaches 2 with the win's climb
    // included.
    Boot();
    harness.Run(0.5f);
    EXPECT_EQ(ranks->climbs(), 1);
    EXPECT_TRUE(board->IsShown());
    EXPECT_EQ(StoredInt(PlayerPrefKeys::LeaderboardClimbs), 2);
    EXPECT_FLOAT_EQ(Retention::ClimbSchedule::Earned(), 0.0f);
}

// With the won level's climb skipped (the debug return), the menu's own climb plays first and
// the rating prompt comes once the board has closed.
TEST_F(LeaderboardTest, TheRatingPromptWaitsForTheMenusClimb) {
    harness.leaderboard.goldPerClimb = 50.0f;
    harness.screensAssets.settings.reviewLevel = 2;
    Boot();
    UI::RateUsPanel* prompt = harness.scene().screens.rateUs.Get();
    ASSERT_NE(prompt, nullptr);
    const auto promptUp = [prompt] { return prompt->gameObject().activeInHierarchy(); };
    harness.StartBattle();
    // 80 gold is over the 50 needed, so the menu has a climb of its own to play when it opens.
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, glm::vec3(0.0f), 0, 80.0f);
    DebugOptions{harness.scene().battlefield.gameplayController.Get()}.NextLevel();
    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    harness.gameManager().ReturnMenu();
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    ASSERT_TRUE(harness.RunUntil([this] { return board->IsShown(); }, 3.0f));
    EXPECT_EQ(ranks->climbs(), 1);
    EXPECT_FALSE(promptUp()) << "not while the board climbs";
    // The prompt has already made its check by now; it is just held back until the board is gone.
    EXPECT_TRUE(prompt->checked());
    ASSERT_TRUE(harness.RunUntil(
        [this] { return harness.PointOf("leaderboardContinue").has_value(); }, 8.0f));
    // A finished climb isn't enough: the prompt stays down until the board itself has been closed.
    EXPECT_FALSE(promptUp());
    harness.Tap("leaderboardContinue");
    // The prompt is looked for one frame after the board closes.
    harness.Step();
    EXPECT_TRUE(promptUp());
    EXPECT_FALSE(board->gameObject().activeSelf());
}

}  // namespace
