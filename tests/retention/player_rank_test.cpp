// The rank and league models on their own, without the board: what they read back from the
// store, what a climb and a promotion store, and when a menu opening finds a climb due.
#include "retention/player_rank.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "retention/climb_schedule.h"
#include "retention/league.h"
#include "retention_fixture.h"

namespace {

using Game::CurrencyType;
using Game::GameState;
using Retention::ClimbSchedule;
using Retention::League;
using Retention::PlayerRank;
using Retention::PlayerRankData;

// Each case of a table starts from a fresh store and a fresh scene.
class ModelTest : public RetentionTest {
protected:
    // Builds the scene again within one test. The first call has nothing to unload; later calls
    // unload the old scene and run one frame before loading, so the model of the previous case is
    // not left listening beside the new one.
    template <typename F>
    void Fresh(F build) {
        if (_loaded) {
            runtime->world().UnloadScene("Test");
            runtime->Tick(0.02f);
        }
        _loaded = true;
        Load(build);
    }
    // Call this and write the stored values before Make, because the models read the store when
    // they wake.
    static void FreshStore() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
    }

private:
    bool _loaded = false;
};

class PlayerRankTest : public ModelTest {
protected:
    // The model as the leaderboard makes it, with a start rank of 200 and goldPerClimb of 100.
    void Make() {
        // The start rank, the gold limit and the subscription are set while the scene is being
        // built, so they are in place before a test raises an event. Each rate handed out by
        // OnClimbDue is collected in `due`.
        Fresh([this](engine::Scene& s) {
            engine::GameObject& object = s.CreateGameObject("PlayerRankSystem");
            rank = &object.AddComponent<PlayerRank>();
            rank->playerStartRank = 200;
            rank->goldPerClimb = 100.0f;
            rank->OnClimbDue.Subscribe([this](float rate) { due.push_back(rate); });
        });
        ASSERT_NE(rank, nullptr);
    }
    // The fallback of -1 tells a key that was not written from the ranks, scores and league
    // indices these tests expect.
    static int Stored(const char* key) { return engine::Prefs().GetInt(key, -1); }
    // Raises the event a battle credit would raise and does not touch ClimbSchedule itself, so
    // gold is counted only if a living model hears it.
    static void Earn(CurrencyType type, float amount) {
        Game::EventManager::GameCurrencyEarnedWorld.Raise(type, glm::vec3{0.0f}, 1, amount);
    }
    // The second argument is the state being entered, and entering Menu is what makes the model
    // look at the schedule.
    static void OpenMenu() {
        Game::EventManager::GameStateChanged.Raise(GameState::FinishSuccess, GameState::Menu);
    }

    PlayerRank* rank = nullptr;
    std::vector<float> due;
};

TEST_F(PlayerRankTest, WakesWithTheStoredRankAndScoreOrTheDefaults) {
    struct Case {
        std::optional<int> rank;
        std::optional<int> score;
        int expectedRank;
        int expectedScore;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 200, 50},  // a new player: the start rank, 50 points
        {42, 77, 42, 77},
        {-5, -1, 200, 50},  // values the game cannot have written read as the defaults
    };
    for (const Case& c : cases) {
        FreshStore();
        if (c.rank) engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, *c.rank);
        if (c.score) engine::Prefs().SetInt(PlayerPrefKeys::PlayerScore, *c.score);
        // Clears the pointer to the previous case's component, so the check in Make proves that
        // the builder ran for this case.
        rank = nullptr;
        Make();
        EXPECT_EQ(rank->currentRank(), c.expectedRank) << "stored rank " << c.rank.value_or(0);
        EXPECT_EQ(rank->playerScore(), c.expectedScore) << "stored score " << c.score.value_or(0);
    }
}

TEST_F(PlayerRankTest, AClimbStoresTheNewRankAndScoreAndCountsIt) {
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 100);
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerScore, 60);
    Make();
    // Make sets no rank or score ranges, so the test asks only for the direction of the change and
    // compares everything else with the returned data. The model, the store and the result must
    // agree on the same new rank and score.
    const PlayerRankData climb = rank->Climb(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(climb.startRank, 100);
    EXPECT_EQ(climb.startPoint, 60);
    EXPECT_LT(climb.endRank, 100);
    EXPECT_GT(climb.scoreIncrease, 0);
    EXPECT_EQ(rank->currentRank(), climb.endRank);
    EXPECT_EQ(rank->playerScore(), 60 + climb.scoreIncrease);
    EXPECT_EQ(Stored(PlayerPrefKeys::PlayerRank), climb.endRank);
    EXPECT_EQ(Stored(PlayerPrefKeys::PlayerScore), 60 + climb.scoreIncrease);
    EXPECT_EQ(rank->climbs(), 1);
    EXPECT_EQ(PlayerRank::storedClimbs(), 1);
    ASSERT_TRUE(rank->lastClimb().has_value());
    EXPECT_EQ(rank->lastClimb()->endRank, climb.endRank);

    // The next climb starts where this one ended.
    const PlayerRankData next = rank->Climb(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(next.startRank, climb.endRank);
    EXPECT_EQ(next.startPoint, 60 + climb.scoreIncrease);
    EXPECT_EQ(rank->climbs(), 2);
    EXPECT_EQ(PlayerRank::storedClimbs(), 2);
}

TEST_F(PlayerRankTest, FirstPlaceResetsTheRankToTheStartRankAndKeepsTheScore) {
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerRank, 3);
    engine::Prefs().SetInt(PlayerPrefKeys::PlayerScore, 900);
    Make();
    // Called directly from rank 3. Only the rank goes back to playerStartRank, in the model and in
    // the store; the score of 900 is left alone in both.
    rank->ResetRank();
    EXPECT_EQ(rank->currentRank(), 200);
    EXPECT_EQ(Stored(PlayerPrefKeys::PlayerRank), 200);
    EXPECT_EQ(rank->playerScore(), 900);
    EXPECT_EQ(Stored(PlayerPrefKeys::PlayerScore), 900);
}

TEST_F(PlayerRankTest, AMenuOpeningFindsAClimbDueOnceTheBattlesCreditedEnoughGold) {
    struct Case {
        const char* what;
        CurrencyType type;
        float amount;
        std::vector<float> due;  // success rates handed on
        float goldLeft;
    };
    // The rate is a quarter of amount / 100, with a top of 1, so 200 gives 0.5. A due climb uses
    // up all the gold and not just one goldPerClimb: 200 leaves 0, not 100. Gold short of the
    // limit is kept for a later opening. The expected rates are exact in binary, which lets the
    // vectors be compared with ==.
    const Case cases[] = {
        {"short of goldPerClimb", CurrencyType::Gold, 99.0f, {}, 99.0f},
        {"exactly goldPerClimb", CurrencyType::Gold, 100.0f, {0.25f}, 0.0f},
        {"twice goldPerClimb", CurrencyType::Gold, 200.0f, {0.5f}, 0.0f},
        {"far more: the rate tops out", CurrencyType::Gold, 1.0e6f, {1.0f}, 0.0f},
        {"gems are not gold", CurrencyType::Gem, 1.0e6f, {}, 0.0f},
    };
    for (const Case& c : cases) {
        FreshStore();
        rank = nullptr;
        due.clear();
        Make();
        Earn(c.type, c.amount);
        OpenMenu();
        EXPECT_EQ(due, c.due) << c.what;
        EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), c.goldLeft) << c.what;
    }
}

TEST_F(PlayerRankTest, AWonLevelsClimbIsThatOpeningsAndTheNextOpeningLooksAgain) {
    Make();
    Earn(CurrencyType::Gold, 150.0f);
    // A climb made before the menu opens takes the place of the one this opening would start, even
    // though 150 gold is over the limit of 100. The gold is not used up by it.
    rank->Climb(1.0f, 1.0f, 1.0f);  // the climb over the success screen
    OpenMenu();
    EXPECT_TRUE(due.empty()) << "one climb per menu opening";
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), 150.0f) << "the gold still counts";
    Game::EventManager::GameStateChanged.Raise(GameState::Menu, GameState::Gameplay);
    EXPECT_TRUE(due.empty()) << "only the menu's opening looks at the schedule";
    // The earlier climb held back one opening only. The 150 gold is still there, so this one hands
    // on 150 / 100 × 0.25 = 0.375.
    OpenMenu();
    EXPECT_EQ(due, std::vector<float>{0.375f});
}

TEST_F(PlayerRankTest, AGoneModelHearsNoMoreGold) {
    Make();
    engine::Destroy(rank->gameObject());
    // The frame runs before the gold is raised, so the events meet a model that has been removed
    // and not one still waiting for its destruction. With no listener the schedule stays at 0 and
    // the menu finds nothing due.
    runtime->Tick(0.02f);
    Earn(CurrencyType::Gold, 500.0f);
    OpenMenu();
    EXPECT_TRUE(due.empty());
    EXPECT_FLOAT_EQ(ClimbSchedule::Earned(), 0.0f);
}

class LeagueTest : public ModelTest {
protected:
    // The model holds a pointer to the list and checks the stored index against it, so the list is
    // handed over inside the builder. A null pointer is allowed and stands for having no leagues.
    void Make(const Retention::LeaguesData* data) {
        Fresh([this, data](engine::Scene& s) {
            league = &s.CreateGameObject("LeagueSystem").AddComponent<League>();
            league->leagues = data;
        });
        ASSERT_NE(league, nullptr);
    }

    // The second string of each entry is its leagueName. The list is a fixture member because the
    // model refers to it instead of owning it.
    const Retention::LeaguesData three{
        {{"tin", "Tin League"}, {"lead", "Lead League"}, {"zinc", "Zinc League"}}};
    League* league = nullptr;
};

TEST_F(LeagueTest, WakesInTheStoredLeagueAndRefusesAnIndexOutsideTheList) {
    struct Case {
        std::optional<int> stored;
        int expected;
        bool warned;
    };
    // Valid indices run from 0 to 2, so 3 is the first one refused. A missing key and a refused
    // value both end in league 0, but only the refused value warns; a stored -1 is therefore not
    // the same as no value.
    const Case cases[] = {
        {std::nullopt, 0, false},
        {1, 1, false},
        {2, 2, false},
        {3, 0, true},
        {9, 0, true},
        {-1, 0, true},
    };
    for (const Case& c : cases) {
        FreshStore();
        warnings.clear();
        if (c.stored) engine::Prefs().SetInt(PlayerPrefKeys::League, *c.stored);
        league = nullptr;
        Make(&three);
        const std::string at = "stored " + std::to_string(c.stored.value_or(-99));
        EXPECT_EQ(league->currentLeague(), c.expected) << at;
        ASSERT_NE(league->Current(), nullptr) << at;
        EXPECT_EQ(league->Current()->leagueName,
                  three.leagueData[static_cast<size_t>(c.expected)].leagueName)
            << at;
        EXPECT_EQ(league->CurrentName(), league->Current()->leagueName) << at;
        EXPECT_EQ(!warnings.empty(), c.warned) << at;
    }
}

TEST_F(LeagueTest, APromotionMovesOneUpAndStoresItAndTheLastLeagueStays) {
    Make(&three);
    const auto first = league->Promote();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->from.leagueName, "Tin League");
    EXPECT_EQ(first->to.leagueName, "Lead League");
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::League, -1), 1);
    const auto second = league->Promote();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->from.leagueName, "Lead League");
    EXPECT_EQ(second->to.leagueName, "Zinc League");
    EXPECT_EQ(league->currentLeague(), 2);

    // The refused promotion returns no pair and leaves index 2 in both the model and the store, so
    // a further call gives the same answer.
    EXPECT_FALSE(league->Promote().has_value()) << "no league above the last";
    EXPECT_EQ(league->currentLeague(), 2);
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::League, -1), 2);
}

TEST_F(LeagueTest, WithoutLeaguesThereIsNothingToShowOrStore) {
    const Retention::LeaguesData none;
    // The cast gives both entries one type; a braced list of a plain nullptr and &none has no
    // common element type to deduce.
    for (const Retention::LeaguesData* data :
         {static_cast<const Retention::LeaguesData*>(nullptr), &none}) {
        FreshStore();
        league = nullptr;
        Make(data);
        EXPECT_EQ(league->Current(), nullptr);
        EXPECT_EQ(league->CurrentName(), "");
        EXPECT_FALSE(league->Promote().has_value());
        // Reading the fallback of -1 shows that neither waking nor the refused promotion wrote a
        // league index.
        EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::League, -1), -1);
    }
}

}  // namespace
