/*
 * Drives the game's state machine through its public calls and checks the state it stores, the
 * events it raises, the calls it makes on the battle flow and the preferences it writes. The
 * fixture replaces preferences, network, analytics and tweens with in-memory ones, then builds a
 * manager in a fresh world. Events land in log and flow calls in flow->calls, so exact comparisons
 * prove both order and absence. Tests often assign CurrentGameState directly, which sets a
 * starting state without raising an event. Time moves only when a test updates the tween engine.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/level_save_data.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/reachability.h"
#include "engine/tween/tween_engine.h"

namespace Game {
namespace {

// Stands in for the battle controller and records what the state machine asked of it, with the
// state in force at each call.
class RecordingFlow : public GameplayFlow {
public:
    void StartGameplay() override { Record("StartGameplay"); }
    void RetryGameplay() override { Record("RetryGameplay"); }
    void NextLevel() override { Record("NextLevel"); }

    std::vector<std::pair<std::string, GameState>> calls;

private:
    // Reads the state through the singleton at the moment of the call, so the recorded pair shows
    // whether the flow was called before or after the state changed. A live manager is needed,
    // since Instance() is null once it is destroyed.
    void Record(const char* name) {
        calls.emplace_back(name, GameManager::Instance()->CurrentGameState);
    }
};

// The constructor installs the fakes before it creates the manager, because creating a manager
// already reads the stored sound setting. Start code does not run until a test calls
// world->RunStarts(), so tests that skip it begin in None.
class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        auto reach = std::make_unique<engine::FakeReachability>();
        // The raw pointer is taken before the move hands ownership to the engine. It lets a test
        // switch the network and count queries, and it must not be used after the destructor
        // replaces the service.
        reachability = reach.get();
        engine::SetReachabilityService(std::move(reach));
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        analytics = recording.get();
        engine::SetAnalyticsService(std::move(recording));
        engine::SetTweens(&tweens);

        level1.startMoney = 1.0f;
        later.startMoney = 2.0f;
        engine::GameObject& go = engine::GameObject::Create("GameManager");
        // The flow sits on the same object as the manager, so the two live and die together when
        // the world or the object goes.
        flow = &go.AddComponent<RecordingFlow>();
        manager = &go.AddComponent<GameManager>();
        manager->gameplayController = flow;
        manager->gameSettingslv1 = &level1;
        manager->gameSettingslv2 = &later;

        // Subscribed after the manager is wired, and both listeners capture this, so the
        // destructor has to remove them from the static bus.
        changed = EventManager::GameStateChanged.Subscribe([this](GameState from, GameState to) {
            log.push_back("changed " + std::string(ToString(from)) + "->" + ToString(to));
        });
        started = EventManager::GameplayStarted.Subscribe([this] {
            // No expected log in these tests holds this entry, so a started event raised on a path
            // with an exact log comparison would fail it.
            log.push_back(std::string("started in ") + ToString(manager->CurrentGameState));
        });
    }

    ~GameManagerTest() override {
        EventManager::GameStateChanged.Unsubscribe(changed);
        EventManager::GameplayStarted.Unsubscribe(started);
        // In tests that never call HoldFades this is still the default handle.
        EventManager::GameStateFaded.Unsubscribe(faded);
        world.reset();  // while this test's tween engine is still in force
        tweens.KillAll();
        // The tween engine is a member of this fixture, so the engine's global pointer to it is
        // cleared before the member is destroyed.
        engine::SetTweens(nullptr);
        engine::SetReachabilityService(nullptr);
        engine::SetAnalyticsService(nullptr);
    }

    // Keeps the fade callbacks instead of playing a fade, so a test decides when they run.
    void HoldFades() {
        // Once this listener is in place, a faded change stays unannounced until the test itself
        // runs pendingFades[i](). The callback is moved into the vector, so it outlives the event
        // that delivered it and can even be run twice.
        faded = EventManager::GameStateFaded.Subscribe(
            [this](GameState to, EventManager::FadeCallback done) {
                log.push_back(std::string("faded to ") + ToString(to));
                pendingFades.push_back(std::move(done));
            });
    }

    // The first argument of Update is game time and the second is real time, so this advances only
    // what runs on the real clock.
    void RealSeconds(float seconds) { tweens.Update(0.0f, seconds); }

    void Offline() { reachability->state = engine::NetworkReachability::NotReachable; }
    void Online() {
        reachability->state = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    }

    engine::TweenEngine tweens;
    // Built by its initializer, before the constructor body creates any object in it.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::FakeReachability* reachability = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
    GameSettings level1;
    GameSettings later;
    RecordingFlow* flow = nullptr;
    GameManager* manager = nullptr;
    std::vector<std::string> log;
    std::vector<EventManager::FadeCallback> pendingFades;
    engine::ListenerHandle changed;
    engine::ListenerHandle started;
    engine::ListenerHandle faded;
};

TEST_F(GameManagerTest, StartsInNoneThenMovesToIntroBeforeItsFirstFrame) {
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(manager->CurrentGameState, GameState::None);
    EXPECT_TRUE(log.empty());

    // Creation alone leaves the state at None; the start pass is what moves it to Intro and
    // initializes analytics, once.
    world->RunStarts();
    EXPECT_EQ(manager->CurrentGameState, GameState::Intro);
    EXPECT_EQ(log, std::vector<std::string>{"changed None->Intro"});
    EXPECT_EQ(analytics->initializeCount, 1);
}

TEST_F(GameManagerTest, AskingForTheCurrentStateAgainDropsTheCallback) {
    manager->ReturnMenu();
    // The first ReturnMenu goes from None to Menu and makes one flow call. That count is the
    // baseline: a repeated request must leave it at one.
    ASSERT_EQ(flow->calls.size(), 1u);
    log.clear();

    manager->ReturnMenu();
    bool called = false;
    // The state already equals the target, so the request ends early: no event, and the callback
    // is dropped rather than run or kept for later.
    manager->ChangeCurrentGameState(GameState::Menu, [&] { called = true; });

    EXPECT_FALSE(called);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(flow->calls.size(), 1u);
}

TEST_F(GameManagerTest, UnfadedChangeAnnouncesBeforeTheCallback) {
    // Both the listener and the callback append to the same log, which makes their order visible.
    manager->ChangeCurrentGameState(GameState::Loading, [&] { log.push_back("callback"); });
    EXPECT_EQ(log, (std::vector<std::string>{"changed None->Loading", "callback"}));
}

TEST_F(GameManagerTest, FadedChangeStoresAtOnceAndAnnouncesFromTheFadeCallback) {
    // The list holds from-to pairs, and this one makes the coming FinishSuccess to Menu change
    // take the faded path.
    manager->fadeTransitionList = {{GameState::FinishSuccess, GameState::Menu}};
    HoldFades();
    manager->CurrentGameState = GameState::FinishSuccess;

    manager->ReturnMenu();
    // With the fade still held, the new state can already be read, but neither the change event
    // nor the flow's NextLevel has happened. Code that reads the state during a fade therefore
    // sees the target, not the old state.
    EXPECT_EQ(manager->CurrentGameState, GameState::Menu);
    EXPECT_EQ(log, std::vector<std::string>{"faded to Menu"});
    EXPECT_TRUE(flow->calls.empty());

    ASSERT_EQ(pendingFades.size(), 1u);
    // Running the held callback releases the rest: first the change event, still naming
    // FinishSuccess as the origin, then the work that ReturnMenu attached.
    pendingFades[0]();
    EXPECT_EQ(log, (std::vector<std::string>{"faded to Menu", "changed FinishSuccess->Menu"}));
    ASSERT_EQ(flow->calls.size(), 1u);
    EXPECT_EQ(flow->calls[0].first, "NextLevel");

    // A listener that calls back twice does not announce twice.
    pendingFades[0]();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(flow->calls.size(), 1u);
}

TEST_F(GameManagerTest, OnlyListedPairsFade) {
    manager->fadeTransitionList = {{GameState::Menu, GameState::Gameplay}};
    EXPECT_TRUE(manager->CheckIsFade(GameState::Menu, GameState::Gameplay));
    // The pair is directional: listing Menu to Gameplay does not make the way back fade.
    EXPECT_FALSE(manager->CheckIsFade(GameState::Gameplay, GameState::Menu));
    EXPECT_FALSE(manager->CheckIsFade(GameState::Menu, GameState::Loading));
}

TEST_F(GameManagerTest, AFadeCallbackAfterASecondChangeAnnouncesTheStateCurrentWhenItRuns) {
    manager->fadeTransitionList = {{GameState::None, GameState::Loading}};
    HoldFades();

    // This change is listed, so it stores Loading and leaves its callback pending. The next one,
    // Loading to Menu, is not listed and is announced at once.
    manager->ShowLoading();
    manager->ChangeCurrentGameState(GameState::Menu);
    EXPECT_EQ(log, (std::vector<std::string>{"faded to Loading", "changed Loading->Menu"}));

    pendingFades.at(0)();
    // The held callback remembers its own origin, None, but reads the target when it runs. By then
    // the state is Menu, so the log says None->Menu and Loading never appears as a target.
    EXPECT_EQ(log.back(), "changed None->Menu");
}

// HoldFades is not called here, so nobody receives the fade callback and nobody runs it. The
// announcement depends entirely on a listener calling back, though the state itself is already
// stored.
TEST_F(GameManagerTest, FadeWithoutAListenerLeavesTheChangeUnannounced) {
    manager->fadeTransitionList = {{GameState::None, GameState::Loading}};
    manager->ShowLoading();
    EXPECT_EQ(manager->CurrentGameState, GameState::Loading);
    EXPECT_TRUE(log.empty());
}

TEST_F(GameManagerTest, OnlineTapInMenuStartsTheBattleBeforeTheStateChanges) {
    manager->CurrentGameState = GameState::Menu;
    manager->CheckConnectionAndStartGameplay();

    EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay);
    ASSERT_EQ(flow->calls.size(), 1u);
    // The recorded state is still Menu, which proves that the flow was started before the change
    // to Gameplay was stored.
    EXPECT_EQ(flow->calls[0], std::make_pair(std::string("StartGameplay"), GameState::Menu));
    EXPECT_EQ(log, std::vector<std::string>{"changed Menu->Gameplay"});
    EXPECT_FALSE(manager->HasPendingConnectionRetry());
}

TEST_F(GameManagerTest, OnlineTapOutsideMenuAndNoConnectionDoesNothing) {
    for (GameState state :
         {GameState::Intro, GameState::Loading, GameState::Gameplay, GameState::FinishSuccess}) {
        // Assigned directly, so each pass begins in the wanted state without adding to the log
        // that is checked after the loop.
        manager->CurrentGameState = state;
        manager->CheckConnectionAndStartGameplay();
        EXPECT_EQ(manager->CurrentGameState, state) << ToString(state);
    }
    EXPECT_TRUE(flow->calls.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(GameManagerTest, TwoOfflineTapsKeepExactlyOnePendingRetry) {
    Offline();
    manager->CurrentGameState = GameState::Menu;
    manager->CheckConnectionAndStartGameplay();
    // Real time is 2 s at the second tap, which replaces the pending retry. The steps below take
    // the clock to 5.5 s, past the first deadline, and then to 7.1 s, past the second.
    RealSeconds(2.0f);
    manager->CheckConnectionAndStartGameplay();
    EXPECT_EQ(manager->CurrentGameState, GameState::NoConnection);
    EXPECT_EQ(log, std::vector<std::string>{"changed Menu->NoConnection"});
    // One query for each tap; the retries have not run yet.
    EXPECT_EQ(reachability->queryCount, 2);

    // The first tap's retry would have come at 5 s; only the second one's, at 7 s, runs.
    RealSeconds(3.5f);
    EXPECT_EQ(reachability->queryCount, 2);
    RealSeconds(1.6f);
    EXPECT_EQ(reachability->queryCount, 3);
    // The retry at 7 s found no network either, so it scheduled the next one: retries go on until
    // the network returns or the manager is gone.
    EXPECT_TRUE(manager->HasPendingConnectionRetry());
    EXPECT_EQ(log.size(), 1u);  // still NoConnection: nothing announced again
}

TEST_F(GameManagerTest, RetryRunsInRealTimeEvenWhenTheGameIsPaused) {
    Offline();
    manager->CurrentGameState = GameState::Menu;
    manager->CheckConnectionAndStartGameplay();
    // Ten seconds would be well past the 5 s delay if the retry counted game time, yet the query
    // count stays at the tap's own one.
    tweens.Update(10.0f, 0.0f);  // game time only
    EXPECT_EQ(reachability->queryCount, 1);
    RealSeconds(5.1f);
    EXPECT_EQ(reachability->queryCount, 2);
}

TEST_F(GameManagerTest, RegainingTheNetworkLeadsToMenuNotIntoABattle) {
    Offline();
    manager->CurrentGameState = GameState::Menu;
    manager->CheckConnectionAndStartGameplay();
    Online();
    // The retry runs while the state is NoConnection, not Menu, so finding the network only leads
    // back to Menu. The battle then needs a fresh tap, which is why no flow call is recorded.
    RealSeconds(5.1f);

    EXPECT_EQ(manager->CurrentGameState, GameState::Menu);
    EXPECT_TRUE(flow->calls.empty());
    EXPECT_FALSE(manager->HasPendingConnectionRetry());
    EXPECT_EQ(log, (std::vector<std::string>{"changed Menu->NoConnection",
                                             "changed NoConnection->Menu"}));
}

TEST_F(GameManagerTest, APendingRetryDiesWithTheManager) {
    Offline();
    manager->CurrentGameState = GameState::Menu;
    manager->CheckConnectionAndStartGameplay();
    engine::Destroy(manager->gameObject());
    // The object goes away in this pass, so the Instance() check has to come after it.
    world->ProcessDestroys();
    EXPECT_EQ(GameManager::Instance(), nullptr);

    RealSeconds(6.0f);
    // The single query is the tap's own. A retry that survived the manager would have fired at 5 s
    // and made it two.
    EXPECT_EQ(reachability->queryCount, 1);
}

TEST_F(GameManagerTest, GameplayFinishedMovesTheStateFromWhereverItIs) {
    // Runs the manager's start code before the first finish event, so that event arrives in Intro;
    // the second one arrives in Menu. Neither is Gameplay, and both still move the state.
    world->RunStarts();
    EventManager::OnGameplayFinished(true);
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
    manager->CurrentGameState = GameState::Menu;
    EventManager::OnGameplayFinished(false);
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishFail);
}

TEST_F(GameManagerTest, RetryAsksTheBattleFirstThenPreparesTheLevelInMenu) {
    manager->CurrentGameState = GameState::FinishFail;
    manager->RetryGameplay();
    using Call = std::pair<std::string, GameState>;
    // The states in the pairs show the order: the flow's RetryGameplay runs while FinishFail is
    // still in force, then the state becomes Menu, and only then is NextLevel called.
    EXPECT_EQ(flow->calls, (std::vector<Call>{{"RetryGameplay", GameState::FinishFail},
                                              {"NextLevel", GameState::Menu}}));
}

TEST_F(GameManagerTest, StartGameplayStartsTheBattleThenChangesToGameplay) {
    manager->CurrentGameState = GameState::Menu;
    manager->StartGameplay();
    EXPECT_EQ(flow->calls.at(0).first, "StartGameplay");
    EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay);
}

TEST_F(GameManagerTest, SettingsFollowTheSavedLevelAtEveryRead) {
    EXPECT_FALSE(engine::Prefs().HasKey("Level"));
    EXPECT_EQ(&manager->gameSettings(), &level1);
    // Reading the settings has a side effect on a fresh store: the missing level is written as 1.
    // The default of -1 would show if the key were still absent.
    EXPECT_EQ(engine::Prefs().GetInt("Level", -1), 1);  // written at that first read

    // Level 1 uses the first settings and the levels tried above it, 2 and 7, use the second. The
    // addresses are compared, so this checks which object is chosen, and going back to level 1
    // shows that the choice is not cached.
    Save::LevelSaveData::IncreaseLevel();
    EXPECT_EQ(&manager->gameSettings(), &later);
    Save::LevelSaveData::SetLevel(7);
    EXPECT_EQ(&manager->gameSettings(), &later);
    Save::LevelSaveData::SetLevel(1);
    EXPECT_EQ(&manager->gameSettings(), &level1);
}

// The fixture's own manager is created before a test body can prepare preferences, so tests that
// check creation add a second manager to run that code again.
class GameManagerSettingsTest : public GameManagerTest {};

TEST_F(GameManagerSettingsTest, MissingPreferencesCountAsEnabledAndUnpaused) {
    // Paused beforehand, so that finding it unpaused later proves the new manager set it.
    engine::AudioListener::SetPause(true);
    engine::GameObject::Create("Another").AddComponent<GameManager>();
    EXPECT_TRUE(GameManager::IsAudioEnabled());
    EXPECT_TRUE(GameManager::IsVibrationEnabled());
    EXPECT_FALSE(engine::AudioListener::pause());
    // Unlike the saved level, a missing flag is not written when it is read.
    EXPECT_FALSE(engine::Prefs().HasKey("IsAudioEnabled"));
    EXPECT_FALSE(engine::Prefs().HasKey("IsVibrationEnabled"));
}

TEST_F(GameManagerSettingsTest, StoredSoundOffPausesAudioWhenCreated) {
    engine::Prefs().SetInt("IsAudioEnabled", 0);
    engine::GameObject::Create("Another").AddComponent<GameManager>();
    EXPECT_TRUE(engine::AudioListener::pause());
    // Setting the flag also updates the audio listener at once, not just the stored value.
    GameManager::SetIsAudioEnabled(true);
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(GameManagerSettingsTest, WritesOnlyWhatDiffersFromTheStoredValue) {
    // A missing flag reads as true, so setting true changes nothing and no key appears. Setting
    // false does differ and stores 0.
    GameManager::SetIsVibrationEnabled(true);
    GameManager::SetIsAudioEnabled(true);
    EXPECT_FALSE(engine::Prefs().HasKey("IsVibrationEnabled"));
    EXPECT_FALSE(engine::Prefs().HasKey("IsAudioEnabled"));

    GameManager::SetIsVibrationEnabled(false);
    GameManager::SetIsAudioEnabled(false);
    EXPECT_EQ(engine::Prefs().GetInt("IsVibrationEnabled", -1), 0);
    EXPECT_EQ(engine::Prefs().GetInt("IsAudioEnabled", -1), 0);
    EXPECT_FALSE(GameManager::IsVibrationEnabled());
    EXPECT_TRUE(engine::AudioListener::pause());
}

// The flag is not a nonzero test: 1 or a missing key means on, while 0 and also 2 mean off.
TEST_F(GameManagerSettingsTest, AFlagStoredAsTwoReadsFalse) {
    engine::Prefs().SetInt("IsVibrationEnabled", 2);
    engine::Prefs().SetInt("IsAudioEnabled", 2);
    EXPECT_FALSE(GameManager::IsVibrationEnabled());
    EXPECT_FALSE(GameManager::IsAudioEnabled());
}

}  // namespace
}  // namespace Game
