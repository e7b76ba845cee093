// The leaderboard on the real scene: a climb's set-up, its steps and its finish check, the build
// pass of the first show, first place and the leagues, the climb after a won level and the
// board opened from the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "retention/climb_schedule.h"
#include "retention/leaderboard_climb.h"
#include "services/debug_options.h"
#include "tests/support/scene_harness.h"
#include "ui/leaderboard/leaderboard_builder.h"
#include "ui/rewards/rate_us_panel.h"

namespace {

using Game::GameState;
using Retention::PlayerRankData;
using test_support::SceneHarness;

// Boot comes before anything that uses the pointers, as it takes them from the built scene. After
// a TearDown they are out of date until Boot runs again. Settings on the harness are changed
// before Boot so that the scene is built with them. The count of end actions is not reset by Boot.
class LeaderboardTest : public ::testing::Test {
protected:
    void Boot() {
        harness.Build();
        harness.BootToMenu();
        board = harness.scene().leaderboard.panel.Get();
        ranks = harness.scene().leaderboard.rankSystem.Get();
        rank = harness.scene().leaderboard.rank.Get();
        leagueUp = harness.scene().leaderboard.leagueUp.Get();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(ranks, nullptr);
        ASSERT_NE(rank, nullptr);
        ASSERT_NE(leagueUp, nullptr);
    }
    // The board shown (its first show builds it) and a climb started right after, as the rank
    // system does it.
    void Climb(const PlayerRankData& data) {
        board->ShowPanel();
        board->StartLeaderboard(data, [this] { ++finished; });
    }
    bool CloseShown() const { return board->closeButton->activeInHierarchy(); }
    // Gives -1 for a key that was never written, so a test can tell "nothing stored" from a stored
    // value.
    int StoredInt(const char* key) const { return engine::Prefs().GetInt(key, -1); }
    glm::vec3 PlayerWorld() const { return board->player->transform().position(); }
    // Turns the slot's place in the content into world space, so that it can be compared with
    // PlayerWorld.
    glm::vec3 SlotWorld(int s) const {
        return board->content->TransformPoint(
            board->leaderboardItemData[static_cast<size_t>(s)].position);
    }

    SceneHarness harness;
    UI::LeaderboardPanel* board = nullptr;
    UI::PlayerRankSystem* ranks = nullptr;
    Retention::PlayerRank* rank = nullptr;
    UI::LeagueUpPanel* leagueUp = nullptr;
    int finished = 0;
};

TEST_F(LeaderboardTest, AZeroPlaceClimbHighlightsNothingAndChecksAfterBothWaits) {
    Boot();
    // The values are the start rank, the end rank, the score at the start and the points gained.
    // Equal ranks and no points make a climb of zero places.
    Climb({50, 50, 100, 0});
    EXPECT_EQ(board->player->rank, 50);
    harness.Run(0.5f);
    EXPECT_FLOAT_EQ(board->player->transform().localScale().x, 1.0f) << "nothing to highlight";
    // 0.5 s and 1.35 s make 1.85 s, just short of the 1.95 s at which the check is due. The 0.15 s
    // that follow bring it to 2.0 s, just past it.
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

// The climb's view without its board or its model: the end action runs at once, nothing climbs
// and nothing is stored, so a battle's end never waits for a board that is not there.
TEST_F(LeaderboardTest, WithoutTheBoardOrTheModelTheEndActionRunsAtOnceAndNothingClimbs) {
    Boot();
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 150);
    // The scene is already up, so the model has to read the rank that was stored after Boot.
    rank->Load();
    struct Case {
        const char* what;
        bool board;
        bool model;
    };
    const Case cases[] = {{"no board", false, true}, {"no model", true, false}};
    for (const Case& c : cases) {
        // Each case takes away one of the two pointers and puts the other back, so exactly one is
        // missing at a time.
        ranks->leaderboardPanel = c.board ? board : nullptr;
        ranks->playerRank = c.model ? rank : nullptr;
        // Reset for each case, so that a count of 1 means this call ran the action itself, before
        // any frame was played.
        finished = 0;
        ranks->StartLeaderboard([this] { ++finished; });
        EXPECT_EQ(finished, 1) << c.what;
        EXPECT_EQ(rank->climbs(), 0) << c.what;
        EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 150) << c.what;
        EXPECT_FALSE(board->IsShown()) << c.what;
    }
}

TEST_F(LeaderboardTest, TheBuildPassOfTheFirstShowNeverFinishesTheClimbAfterIt) {
    Boot();
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 150);
    rank->Load();
    // The first show of the run: the build pass (a zero-place climb) starts, then the real one
    // (rate 1: 25 places at least, well over the build pass's 1.95 s).
    ranks->UpdateLeaderboard(1.0f, [this] { ++finished; });
    ASSERT_TRUE(board->IsInit());
    ASSERT_TRUE(board->IsShown());
    // 2.3 s lies past the 1.95 s of the build pass but before the end of the real climb. A check
    // counted here could only have been left over from the build pass.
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
    // Keeps running well after the finish, so that a second check still waiting from either pass
    // would show up.
    harness.Run(3.0f);
    EXPECT_EQ(board->finishChecks(), 1) << "one finish check per climb";
    EXPECT_EQ(board->player->rank, rank->currentRank());
    EXPECT_EQ(board->player->score, rank->playerScore());
    harness.Tap("leaderboardContinue");
    EXPECT_EQ(finished, 1);
}

TEST_F(LeaderboardTest, ScrollStepsKeepTheRanksInOrderAndRecycleTheBottomRow) {
    Boot();
    // Ten places up with 30 points on top of 200, which is where the final rank 90 and score 230
    // come from.
    Climb({100, 90, 200, 30});
    const int n = static_cast<int>(board->leaderboardItems.size());
    ASSERT_TRUE(harness.RunUntil([this] { return board->finishChecks() > 0; }, 10.0f));
    EXPECT_EQ(board->player->rank, 90);
    const std::vector<int> shown = board->ShownRanks();
    // The player's own slot shows rank 90 and the others count from it. With the player on slot 3,
    // slot 0 would show 87 and slot 5 would show 92.
    for (int s = 0; s < n; ++s)
        EXPECT_EQ(shown[static_cast<size_t>(s)], 90 + s - board->playerIndex) << "slot " << s;
    // Ten recycled rows, each at its slot again.
    for (int s = 0; s < n; ++s) {
        // The list must stay in order from top to bottom while rows are recycled: entry s has to
        // lie at slot s, not merely carry the right rank.
        const glm::vec3 at =
            board->leaderboardItems[static_cast<size_t>(s)]->transform().localPosition();
        EXPECT_NEAR(at.y, board->leaderboardItemData[static_cast<size_t>(s)].position.y, 0.5f)
            << "slot " << s;
    }
    EXPECT_EQ(board->player->score, 230);
}

TEST_F(LeaderboardTest, NearTheTopThePlayerStandsOnTheSlotOfTheirRank) {
    // A small board with the player normally on slot 1, one row below the top. Rank 2 fits there
    // under rank 1, but rank 1 has nobody above it and has to stand on slot 0.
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
    for (const Case& c : std::vector<Case>{{2, 2, 1, 1, 1}, {1, 1, 0, 0, 1}, {2, 1, 1, 0, 1}}) {
        // A climb that keeps its rank gains no points, and the one from 2 to 1 gains 10.
        Climb({c.startRank, c.endRank, 300, c.startRank == c.endRank ? 0 : 10});
        EXPECT_EQ(board->playerIndex, c.slotAtStart) << "start rank " << c.startRank;
        EXPECT_EQ(board->leaderboardItems.front()->rank, c.topRank) << "start rank " << c.startRank;
        ASSERT_TRUE(harness.RunUntil([this] { return !board->IsClimbing(); }, 6.0f));
        EXPECT_EQ(board->playerIndex, c.slotAtEnd) << "start rank " << c.startRank;
        const glm::vec3 at = PlayerWorld();
        EXPECT_NEAR(at.y, SlotWorld(c.slotAtEnd).y, 0.5f) << "start rank " << c.startRank;
        // Nothing scrolled: the top row still shows rank 1.
        EXPECT_EQ(board->leaderboardItems.front()->rank, 1) << "start rank " << c.startRank;
        // First place may bring up the league-up panel, whose button is locked for half a second.
        // The 0.6 s wait gets past that.
        if (leagueUp->IsShown()) {
            harness.Run(0.6f);
            harness.Tap("leagueUpContinue");
        }
        if (board->gameObject().activeSelf() && board->IsFinished())
            harness.Tap("leaderboardContinue");
        // A climb to first place leaves the index at 0. It is put back by hand so that the next
        // case starts from the usual slot.
        board->playerIndex = board->defaultPlayerIndex();
    }
}

// The looks at the score come at 0.22 s, still within the delay, at 0.52 s, in the middle of the
// count, and at 0.92 s, when all 20 points are on. At 0.52 s the row is still climbing, so count
// and climb run side by side.
TEST_F(LeaderboardTest, ThePlayersScoreCountsUpAlongsideTheClimb) {
    Boot();
    Climb({30, 20, 100, 20});
    const auto score = [this] { return board->player->score; };
    EXPECT_EQ(score(), 100);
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
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 4);
    rank->Load();
    ranks->UpdateLeaderboard(1.0f, [this] { ++finished; });
    // The new rank is stored when the climb starts, before the board has played it. At rate 1 the
    // drop is at least 25 places, and 4 - 25 = -21 is held at rank 1.
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 1);
    ASSERT_TRUE(harness.RunUntil([this] { return leagueUp->IsShown(); }, 8.0f));
    EXPECT_EQ(board->player->rank, 1);
    EXPECT_EQ(StoredInt(PlayerPrefKeys::League), 1) << "promoted exactly once";
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 200) << "back to the start rank";
    // The model goes back together with the stored value, so the next climb starts from 200 and
    // not from first place.
    EXPECT_EQ(rank->currentRank(), 200);
    EXPECT_FALSE(CloseShown()) << "first place closes through the league-up panel";
    EXPECT_EQ(leagueUp->newLeagueName->text(), "Silver League");
    EXPECT_EQ(leagueUp->oldLeagueName->text(), "Bronze League");
    EXPECT_TRUE(leagueUp->animator->IsInState("LeagueUp"));
    // Locked for half a second of real time, whatever the game's time scale.
    engine::Time::SetTimeScale(0.0f);
    // The panel's button has no point to tap while it is locked. The two looks, at 0.45 s and 0.55
    // s, lie on either side of the half second, with game time standing still.
    harness.Run(0.45f);
    EXPECT_FALSE(harness.PointOf("leagueUpContinue").has_value());
    harness.Run(0.1f);
    ASSERT_TRUE(harness.PointOf("leagueUpContinue").has_value());
    // The time scale is static state and outlives this step, so it is set back before the rest of
    // the test runs.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(finished, 0);
    harness.Tap("leagueUpContinue");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(StoredInt(PlayerPrefKeys::League), 1);
    // The board shows the new league the next time it is shown.
    harness.Tap("leaderboardButton");
    // The name changes from the old league to the new one without a rebuild of the scene.
    EXPECT_EQ(harness.scene().leaderboard.leagueSystem->leagueNameText->text(), "Silver League");
}

TEST_F(LeaderboardTest, InTheLastLeagueFirstPlaceChangesNothingStoredAndClosesTheBoard) {
    // With three leagues the last one has index 2, the league stored for this test. Both are set
    // before Boot, so the scene comes up in the last league.
    harness.leagues.leagueData.resize(3);
    engine::Prefs().SetInt(PlayerPrefKeys::League, 2);
    Boot();
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 3);
    rank->Load();
    ranks->UpdateLeaderboard(1.0f, [this] { ++finished; });
    // No button is tapped here: without a league to move up to, the board closes by itself and
    // runs the end action.
    ASSERT_TRUE(harness.RunUntil([this] { return finished > 0; }, 8.0f));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(leagueUp->IsShown());
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(StoredInt(PlayerPrefKeys::League), 2);
    // The league is what stays the same. The rank still goes back to 200, as it does after a
    // promotion.
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 200);
}

TEST_F(LeaderboardTest, ALeagueWithoutATranslationShowsItsOwnName) {
    // Index 1 is the league reached from the first one. Its new name has no translated text to be
    // found under, so the panel has to show the name as it stands in the data.
    harness.leagues.leagueData[1].leagueName = "Moon League";
    Boot();
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 2);
    rank->Load();
    // A climb may be started without an end action.
    ranks->UpdateLeaderboard(0.5f, nullptr);
    ASSERT_TRUE(harness.RunUntil([this] { return leagueUp->IsShown(); }, 8.0f));
    EXPECT_EQ(leagueUp->newLeagueName->text(), "Moon League");
    EXPECT_EQ(leagueUp->oldLeagueName->text(), "Bronze League");
}

TEST_F(LeaderboardTest, AWonLevelClimbsBetweenTheRewardAndTheMenuOnce) {
    Boot();
    harness.StartBattle();
    harness.Run(1.0f);
    // Ends the battle as a win by the debug route, so the test need not fight through the level.
    DebugOptions{harness.scene().battlefield.gameplayController.Get()}.NextLevel();
    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    ASSERT_TRUE(
        harness.RunUntil([this] { return harness.PointOf("noThanksButton").has_value(); }, 5.0f));
    // Turning down the extra reward leads on to the board, not straight to the menu.
    harness.Tap("noThanksButton");
    EXPECT_TRUE(board->IsShown());
    EXPECT_EQ(rank->climbs(), 1);
    EXPECT_LT(StoredInt(PlayerPrefKeys::PlayerRank), 200);
    EXPECT_GT(StoredInt(PlayerPrefKeys::PlayerScore), 50);
    // A whole second passes with the board up and the state unchanged. The change to the menu
    // waits for the continue button.
    harness.Run(1.0f);
    EXPECT_EQ(harness.gameManager().CurrentGameState, GameState::FinishSuccess)
        << "the board plays before the menu";
    ASSERT_TRUE(harness.RunUntil(
        [this] { return harness.PointOf("leaderboardContinue").has_value(); }, 8.0f));
    harness.Tap("leaderboardContinue");
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    // The menu gets two seconds in which a second climb could start, since its opening can also
    // begin one.
    harness.Run(2.0f);
    EXPECT_EQ(rank->climbs(), 1) << "one climb for one win";
    EXPECT_FALSE(board->gameObject().activeSelf());
}

TEST_F(LeaderboardTest, TheDebugReturnToTheMenuSkipsTheClimb) {
    Boot();
    harness.StartBattle();
    harness.Run(1.0f);
    DebugOptions{harness.scene().battlefield.gameplayController.Get()}.NextLevel();
    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    // Goes to the menu without the reward's button, and that button is what starts the climb of a
    // won level.
    harness.gameManager().ReturnMenu();
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    harness.Run(3.0f);
    EXPECT_EQ(rank->climbs(), 0);
    // The key was never written, so not even an unchanged rank was stored.
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), -1);
}

TEST_F(LeaderboardTest, TheMenuOpensTheBoardToLookAtAndItClosesAtOnce) {
    // Rank and score are stored before Boot, so no separate Load is needed.
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 77);
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerScore, 321);
    Boot();
    harness.Tap("leaderboardButton");
    EXPECT_TRUE(board->IsShown());
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(board->player->rank, 77);
    EXPECT_EQ(board->player->score, 321);
    // The row just below the player has one point less, 320 against 321, so the order of scores
    // agrees with the order of ranks.
    EXPECT_EQ(board->leaderboardItems[static_cast<size_t>(board->playerIndex + 1)]->score, 320);
    harness.Step();
    harness.Tap("leaderboardContinue");
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(harness.gameManager().CurrentGameState, GameState::Menu);
    EXPECT_EQ(StoredInt(PlayerPrefKeys::PlayerRank), 77);
    EXPECT_EQ(rank->climbs(), 0);
}

TEST_F(LeaderboardTest, SwitchedOffTheWinGoesStraightToTheMenu) {
    // Switched off before the scene is built. The menu's button is then out of reach too, so the
    // board cannot be opened by hand either.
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
    // The menu is reached without any tap on the board's continue button.
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    EXPECT_EQ(rank->climbs(), 0);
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
    // With 1000 gold per climb the rate is earned / 4000: 1000 gives 0.25, 2000 gives 0.5, and
    // 9000 would give 2.25 and is held at 1. One gold short of 1000 gives no climb, and the count
    // stays.
    const Case cases[] = {{999.0f, false, 0.0f},
                          {1000.0f, true, 0.25f},
                          {2000.0f, true, 0.5f},
                          {9000.0f, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earned);
        // The old scene goes first and the stores are emptied after it, so no rank, score or gold
        // from one case reaches the next. The gold is stored before Boot because the first menu
        // opening already looks at it.
        harness.TearDown();
        harness.ResetStores();
        harness.leaderboard.goldPerClimb = 1000.0f;
        engine::Prefs().SetFloat(PlayerPrefKeys::GoldSinceLastClimb, c.earned);
        Boot();
        harness.Run(0.5f);
        EXPECT_EQ(rank->climbs(), c.climbs ? 1 : 0);
        EXPECT_EQ(board->IsShown(), c.climbs) << "the board plays over the menu at once";
        EXPECT_EQ(StoredInt(PlayerPrefKeys::LeaderboardClimbs), c.climbs ? 1 : -1);
        EXPECT_FLOAT_EQ(Retention::ClimbSchedule::Earned(), c.climbs ? 0.0f : c.earned);
        if (!c.climbs) continue;
        const PlayerRankData climb = *rank->lastClimb();
        const glm::ivec2 places = harness.leaderboard.rankIncrease;
        // The spread shares out the places above the minimum, cut to a whole number before the
        // minimum is added. With places from 10 to 40 and a rate of 0.5 the span is 15, and a
        // spread of 0.7 would give 10 + 10 = 20 places.
        const float span = static_cast<float>(places.y - places.x) * c.rate;
        const int drop = climb.startRank - climb.endRank;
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
    // The gold makes 30 + 25 = 55, over the 50 set for a climb. The 500 gems between them must
    // leave the count alone.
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
    EXPECT_EQ(rank->climbs(), 1) << "the win's climb is this opening's";
    EXPECT_FALSE(board->gameObject().activeSelf());
    // The win's climb does not use up the gold, so the full 55 are still there for the next
    // launch.
    EXPECT_FLOAT_EQ(Retention::ClimbSchedule::Earned(), 55.0f);
    // The game closed and opened again: the kept gold earns its climb at the launch's menu.
    harness.TearDown();
    Boot();
    harness.Run(0.5f);
    // The model counts the climbs of its own run and starts again with the new scene, while the
    // stored count goes on: 1 here, 2 in the save.
    EXPECT_EQ(rank->climbs(), 1);
    EXPECT_TRUE(board->IsShown());
    EXPECT_EQ(StoredInt(PlayerPrefKeys::LeaderboardClimbs), 2);
    EXPECT_FLOAT_EQ(Retention::ClimbSchedule::Earned(), 0.0f);
}

// With the won level's climb skipped (the debug return), the menu's own climb plays first and
// the rating prompt comes once the board has closed.
TEST_F(LeaderboardTest, TheRatingPromptWaitsForTheMenusClimb) {
    harness.leaderboard.goldPerClimb = 50.0f;
    // Set to 2 so that the single win in this test is enough to make the prompt due.
    harness.screensAssets.settings.reviewLevel = 2;
    Boot();
    UI::RateUsPanel* prompt = harness.scene().screens.rateUs.Get();
    ASSERT_NE(prompt, nullptr);
    const auto promptUp = [prompt] { return prompt->gameObject().activeInHierarchy(); };
    harness.StartBattle();
    // 80 gold against 50 per climb, so a climb is due when the menu opens.
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, glm::vec3(0.0f), 0, 80.0f);
    DebugOptions{harness.scene().battlefield.gameplayController.Get()}.NextLevel();
    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    // Leaves out the won level's climb, so the one counted below can only be the menu's own.
    harness.gameManager().ReturnMenu();
    ASSERT_TRUE(harness.RunUntilState(GameState::Menu, 3.0f));
    ASSERT_TRUE(harness.RunUntil([this] { return board->IsShown(); }, 3.0f));
    EXPECT_EQ(rank->climbs(), 1);
    EXPECT_FALSE(promptUp()) << "not while the board climbs";
    // The prompt has already made its check at this point and is only holding back until the board
    // is gone.
    EXPECT_TRUE(prompt->checked());
    ASSERT_TRUE(harness.RunUntil(
        [this] { return harness.PointOf("leaderboardContinue").has_value(); }, 8.0f));
    EXPECT_FALSE(promptUp());
    harness.Tap("leaderboardContinue");
    // The prompt comes up in the frame after the board closes, not within the tap.
    harness.Step();
    EXPECT_TRUE(promptUp());
    EXPECT_FALSE(board->gameObject().activeSelf());
}

// What a player sees of the board: the rows inside the board's mask (the bottom slot is where a
// leaving row turns round), the pool row under the player's row covered by it.
struct BoardLook {
    struct Row {
        int rank;
        int score;
        float y;
    };
    std::vector<Row> rivals;
    Row player{};
};

// Takes a snapshot of ranks, scores and heights in world space. It can be called in the middle of
// a climb as well as after it.
BoardLook Look(const UI::LeaderboardPanel& board) {
    const auto* mask = board.content->parent()->gameObject().GetComponent<engine::RectTransform>();
    const auto corners = mask->GetWorldCorners();
    const float bottom = std::min(corners[0].y, corners[1].y);
    const float top = std::max(corners[1].y, corners[2].y);
    BoardLook look;
    const glm::vec3 at = board.player->transform().position();
    look.player = {board.player->rank, board.player->score, at.y};
    // Half a slot in world units, as the spacing is given in the board's own. A spacing of 100 at
    // a scale of 0.5 gives 25, so a row whose centre is 20 away counts as covered by the player's
    // row.
    const float half = board.data->slotSpacing * 0.5f * mask->transform().lossyScale().y;
    for (const auto& ref : board.leaderboardItems) {
        const glm::vec3 p = ref->transform().position();
        // A row's centre decides: a row cut by the mask's edge counts as long as its centre is
        // inside.
        if (p.y < bottom || p.y > top) continue;
        if (std::abs(p.y - at.y) < half) continue;  // under the player's row
        look.rivals.push_back({ref->rank, ref->score, p.y});
    }
    return look;
}

// The board adds up after any climb, from any rank: no two rows show one rank, nobody above the
// player has fewer points and nobody below more, the rising row stays inside the board, and the
// rivals keep their scores when the board is looked at again without a climb.
TEST_F(LeaderboardTest, TheBoardAddsUpAfterEveryClimb) {
    struct Case {
        uint64_t seed;
        int startRank;
        float rate;
    };
    // Far from the top, near it (the player's row rises inside the board), and to first place.
    const Case cases[] = {{1, 200, 0.2f}, {2, 200, 1.0f}, {3, 40, 0.6f}, {4, 14, 0.2f},
                          {5, 12, 0.2f},  {6, 11, 0.2f},  {7, 10, 0.2f}, {8, 6, 0.5f},
                          {9, 3, 1.0f},   {10, 2, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", rank " + std::to_string(c.startRank));
        // Each case starts from empty stores with its own seed, rank and score, all set before
        // Boot builds the scene that uses them.
        harness.TearDown();
        harness.ResetStores();
        harness.options.seed = c.seed;
        engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, c.startRank);
        engine::Prefs().SetInt(PlayerPrefKeys::PlayerScore, 400);
        Boot();
        // Climbs as the menu's openings play them; every other case looks at the board first,
        // the others build it with their first climb.
        if (c.seed % 2 == 0) {
            harness.Tap("leaderboardButton");
            harness.Step();
            harness.Tap("leaderboardContinue");
        }
        const auto* mask =
            board->content->parent()->gameObject().GetComponent<engine::RectTransform>();
        for (int climb = 0; climb < 3; ++climb) {
            SCOPED_TRACE("climb " + std::to_string(climb + 1));
            // The climbs follow on from each other: each starts from the rank and score the last
            // one left, so mistakes that add up over several climbs show as well.
            ranks->UpdateLeaderboard(c.rate, nullptr);
            // Both are gathered over the frames and checked once afterwards, so a fault that lasts
            // many frames gives one message.
            bool inside = true;
            int misranked = 0;
            const bool done = harness.RunUntil(
                [&] {
                    const auto corners = mask->GetWorldCorners();
                    const float y = board->player->transform().position().y;
                    // Once false it stays false, so a single frame outside the mask is enough. One
                    // unit is allowed at each edge.
                    inside = inside && y >= std::min(corners[0].y, corners[1].y) - 1.0f &&
                             y <= std::max(corners[1].y, corners[2].y) + 1.0f;
                    const BoardLook now = Look(*board);
                    for (const BoardLook::Row& row : now.rivals) {
                        // Height grows upwards and a smaller number is a better rank, so a visible
                        // row below the player must not have a smaller one. Rows within one unit
                        // of the player's height are left out.
                        if (row.y < now.player.y - 1.0f && row.rank < now.player.rank) ++misranked;
                    }
                    // A climb to first place ends in the league-up panel, the others with the
                    // board's own finish, so either one ends the wait.
                    return board->IsFinished() || leagueUp->IsShown();
                },
                20.0f);
            ASSERT_TRUE(done);
            EXPECT_TRUE(inside) << "the player's row left the board";
            EXPECT_EQ(misranked, 0) << "frames with a better rank below the player";
            if (leagueUp->IsShown()) {
                // First place: the league-up panel's continue closes the board.
                harness.Run(1.0f);
                harness.Tap("leagueUpContinue");
                harness.Run(0.5f);
                // Nothing is left to compare: the board is closed and the rank has been set back.
                // The next climb of this case starts from there.
                continue;
            }
            harness.Run(0.5f);
            const BoardLook after = Look(*board);
            // With too few rivals in view the checks below would pass without having compared
            // much.
            EXPECT_GE(after.rivals.size(), 3u);
            // Lists the board as rank:score pairs, such as "player 90:230 89:235". It is printed
            // only with a check that fails.
            std::string shown = "player " + std::to_string(after.player.rank) + ":" +
                                std::to_string(after.player.score);
            for (const BoardLook::Row& row : after.rivals)
                shown += " " + std::to_string(row.rank) + ":" + std::to_string(row.score);
            SCOPED_TRACE(shown);
            // Starts with the player's rank, so a rival showing that same rank is caught as well
            // as two rivals sharing one.
            std::set<int> seen{after.player.rank};
            for (const BoardLook::Row& row : after.rivals) {
                EXPECT_TRUE(seen.insert(row.rank).second) << "rank " << row.rank << " twice";
                if (row.y > after.player.y) {
                    // Equal scores are allowed between neighbours, but ranks must differ, so the
                    // rank check is strict and the score check is not.
                    EXPECT_GE(row.score, after.player.score) << "rank " << row.rank << " above";
                    EXPECT_LT(row.rank, after.player.rank);
                } else {
                    EXPECT_LE(row.score, after.player.score) << "rank " << row.rank << " below";
                    EXPECT_GT(row.rank, after.player.rank);
                }
            }
            harness.Tap("leaderboardContinue");
            harness.Step();
            harness.Tap("leaderboardButton");
            harness.Run(0.5f);
            // The board has been closed and opened again from the menu without a climb, so nothing
            // on it has a reason to change.
            const BoardLook again = Look(*board);
            std::map<int, int> before;
            for (const BoardLook::Row& row : after.rivals) before[row.rank] = row.score;
            for (const BoardLook::Row& row : again.rivals) {
                // Only ranks seen both times are compared. The lookup comes first because
                // before[...] would add a missing rank with a score of 0.
                if (before.count(row.rank)) {
                    EXPECT_EQ(row.score, before[row.rank])
                        << "rank " << row.rank << " between looks";
                }
            }
            EXPECT_EQ(again.player.rank, after.player.rank);
            EXPECT_EQ(again.player.score, after.player.score);
            // Closes the board, so the next climb starts from a hidden board as it does when the
            // menu opens.
            harness.Tap("leaderboardContinue");
        }
    }
}

}  // namespace
