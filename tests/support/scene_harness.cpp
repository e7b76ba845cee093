/*
 * Loads the shipped data once, puts recording or in-memory services in place of the engine's own,
 * and drives the main scene frame by frame for a test. The constructor loads and installs; Build
 * then makes the engine, takes a baseline of the bus listeners and loads the scene. Taps, drags
 * and waits go through Step, which moves the fake clock and the engine together, so they need a
 * built harness. The installed services are process-wide state: the destructor first takes the
 * engine down while they still stand, then restores them.
 */
#include "tests/support/scene_harness.h"
#include "app/scripting/scene_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "content/content.h"
#include "core/event_manager.h"
#include "core/level_save_data.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/serialization_store.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "inventory/gameplay_panel.h"
#include "persistence/currency_save_controller.h"
#include "ui/menu/upgrade_item.h"
#include "ui/screens/debug_panel.h"
#include "ui/screens/screens_builder.h"

namespace test_support {

std::string SceneHarness::AssetsDirectory() {
    // getenv returns null when the variable is unset; the path is then relative, so the test has
    // to run from the source root.
    const char* root = std::getenv("MD_SOURCE_DIR");
    return (std::filesystem::path(root ? root : ".") / "assets").string();
}

namespace {

// Listener counts of the current world's bus events the scene's components subscribe to: a
// component that forgets to unsubscribe in OnDestroy shows as a count that grew once its scene
// is gone.
std::vector<size_t> BusListenerCounts() {
    using Game::EventManager;
    // The order is the key to a failure: the destructor compares two such lists element by
    // element, so a difference at index 4 means GameCurrencyEarned. Both lists come from here, so
    // an event added once is covered on both sides.
    return {EventManager::GameplayFinished.ListenerCount(),
            EventManager::GameplayStarted.ListenerCount(),
            EventManager::GameStateChanged.ListenerCount(),
            EventManager::GameStateFaded.ListenerCount(),
            EventManager::GameCurrencyEarned.ListenerCount(),
            EventManager::GameCurrencyEarnedWorld.ListenerCount(),
            EventManager::GameCurrencySpent.ListenerCount(),
            EventManager::GoldCurrencyUpdated.ListenerCount()};
}

}  // namespace

// Each table is loaded into its member or leaves its error behind; a failed load does not stop the
// ones after it.
SceneHarness::SceneHarness(SceneHarnessOptions harnessOptions)
    : options(std::move(harnessOptions)) {
    const std::filesystem::path assets = AssetsDirectory();
    // Runner levels keep their own settings assets, as the app loads them.
    auto loaded = options.runnerLevels ? Game::LoadTuning(assets, assets / RunnerAssets::kFolder)
                                       : Game::LoadTuning(assets);
    if (loaded.ok()) {
        tuning = std::move(loaded.value());
    } else {
        // The first load may write the error unconditionally. The later ones write only while it
        // is empty, so loadError names the first failure and not its followers.
        loadError = loaded.error().ToString();
    }
    Content::RegisterAll();
    auto screens = UI::LoadScreensAssets(assets);
    if (screens.ok()) {
        screensAssets = std::move(screens.value());
    } else if (loadError.empty()) {
        loadError = screens.error().ToString();
    }
    auto upgradeTable = LoadUpgradeData(assets, Casual::Scripts::IsKnownUpgradeIcon);
    if (upgradeTable.ok()) {
        upgrades = std::move(upgradeTable.value());
    } else if (loadError.empty()) {
        loadError = upgradeTable.error().ToString();
    }
    auto wheelTable = Retention::LoadWheelOfFortuneData(assets);
    if (wheelTable.ok()) {
        wheel = std::move(wheelTable.value());
    } else if (loadError.empty()) {
        loadError = wheelTable.error().ToString();
    }
    auto reminder = Retention::LoadNotificationSettings(assets);
    if (reminder.ok()) {
        notificationSettings = std::move(reminder.value());
    } else if (loadError.empty()) {
        loadError = reminder.error().ToString();
    }
    auto missionTable = LoadDailyMissionsData(assets);
    if (missionTable.ok()) {
        dailyMissions = std::move(missionTable.value());
    } else if (loadError.empty()) {
        loadError = missionTable.error().ToString();
    }
    auto loginTrack = LoadLoginRewardsData(assets);
    if (loginTrack.ok()) {
        loginRewards = std::move(loginTrack.value());
    } else if (loadError.empty()) {
        loadError = loginTrack.error().ToString();
    }
    auto board = Retention::LoadLeaderboardData(assets);
    if (board.ok()) {
        leaderboard = std::move(board.value());
    } else if (loadError.empty()) {
        loadError = board.error().ToString();
    }
    auto leagueTable = Retention::LoadLeaguesData(assets);
    if (leagueTable.ok()) {
        leagues = std::move(leagueTable.value());
    } else if (loadError.empty()) {
        loadError = leagueTable.error().ToString();
    }
    auto timingShot = Retention::LoadMiniGameData(assets);
    if (timingShot.ok()) {
        miniGame = timingShot.value();
    } else if (loadError.empty()) {
        loadError = timingShot.error().ToString();
    }
    if (options.runnerLevels) {
        auto road = LoadRunnerAssets(assets);
        if (road.ok()) {
            runner = std::move(road.value());
        } else if (loadError.empty()) {
            loadError = road.error().ToString();
        }
    }
    // ASSERT cannot be used in a constructor, so this failure does not stop the test: the services
    // are still installed, which the destructor relies on, and Build refuses to go on while
    // loadError is set.
    EXPECT_EQ(loadError, "") << "the shipped assets did not load";
    InstallServices();
}

SceneHarness::~SceneHarness() {
    // Null when Build never ran or TearDown came last; there is then no bus to compare.
    if (_engine) {
        // The bus belongs to the world: its lists are compared once the scenes are gone and
        // before the world goes with them.
        engine::World& world = _engine->world();
        for (engine::Scene* scene : world.LoadedScenes()) world.UnloadScene(scene->name());
        // Carries out the pending destroys without another frame, so that every OnDestroy has had
        // its turn to unsubscribe before the counts are read.
        world.ProcessDestroys();
        // Listeners added through onEngineMade are in the baseline and do not count as leaks; one
        // that a test adds after Build and leaves in place does. Only the last engine is checked,
        // since Rebuild drops the earlier one through TearDown without comparing.
        EXPECT_EQ(BusListenerCounts(), _busListeners) << "a bus listener outlived its scene";
    }
    TearDown();
    RestoreServices();
}

void SceneHarness::ResetStores() {
    engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
    engine::SetSerialization(std::make_unique<engine::MemorySerializationStore>());
}

// The pattern repeats for each service: the raw pointer is taken before the move, because the
// unique_ptr is null afterwards. The engine owns the object from then on, and the accessors'
// pointers hold until RestoreServices replaces it.
void SceneHarness::InstallServices() {
    ResetStores();
    auto analytics = std::make_unique<engine::RecordingAnalytics>();
    _analytics = analytics.get();
    engine::SetAnalyticsService(std::move(analytics));
    auto haptics = std::make_unique<engine::RecordingHaptics>();
    _haptics = haptics.get();
    engine::SetHapticsService(std::move(haptics));
    auto reachability = std::make_unique<engine::FakeReachability>();
    _reachability = reachability.get();
    engine::SetReachabilityService(std::move(reachability));
    auto urls = std::make_unique<engine::RecordingUrlOpener>();
    _urls = urls.get();
    engine::SetUrlOpenerService(std::move(urls));
    auto notifications = std::make_unique<engine::RecordingNotifications>();
    _notifications = notifications.get();
    engine::SetNotificationsService(std::move(notifications));
    auto review = std::make_unique<engine::RecordingReview>();
    _review = review.get();
    engine::SetReviewService(std::move(review));
    const auto start = engine::MakeLocalDateTime(options.clockStart);
    EXPECT_TRUE(start.has_value()) << "the harness's clock start is no date";
    // A bad date has already failed the test; the default value only keeps the clock
    // constructible, so that the remaining services still get installed.
    auto clock = std::make_unique<engine::FakeClock>(start.value_or(engine::LocalDateTime{}));
    _clock = clock.get();
    engine::SetClockService(std::move(clock));
    // The device is a member of the harness and is lent by address, so RestoreServices has to
    // clear it before the harness is gone.
    engine::AudioDevice::SetCurrent(&_audio);
    engine::AudioListener::Reset();
    engine::Time::SetTimeScale(1.0f);
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
    engine::Input::Reset();
    _previousMinimumLevel = engine::Log::MinimumLevel();
    // The sink captures this and therefore must not outlive the harness. It collects lines from
    // Warning upwards and passes every line on to the sink it replaced. It goes in after the
    // assets are loaded, so warnings from the loading are not collected.
    _previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning) _warnings.emplace_back(line);
        if (_previousSink) {
            _previousSink(level, line);
        } else {
            // A string_view need not end in a null character, hence the explicit length.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        }
    });
}

void SceneHarness::RestoreServices() {
    // The log goes first, so that nothing logged by the steps below reaches a sink that points
    // into this harness.
    engine::Log::SetSink(std::move(_previousSink));
    engine::Log::SetMinimumLevel(_previousMinimumLevel);
    engine::AudioDevice::SetCurrent(nullptr);
    engine::AudioListener::Reset();
    engine::Time::SetTimeScale(1.0f);
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
    engine::Input::Reset();
    // Build set the screen from options.screen; a later test in the same process must not inherit
    // that size.
    engine::Input::SetScreen(1080, 1920, 160.0f);
    // From here on the services go in the reverse of the order in which InstallServices set them.
    engine::SetClockService(nullptr);
    engine::SetReviewService(nullptr);
    engine::SetNotificationsService(nullptr);
    engine::SetUrlOpenerService(nullptr);
    engine::SetReachabilityService(nullptr);
    engine::SetHapticsService(nullptr);
    engine::SetAnalyticsService(nullptr);
    engine::SetSerialization(nullptr);
    engine::SetPrefs(nullptr);
}

// A failing ASSERT returns from Build only; the calling test carries on unless it checks for a
// fatal failure itself.
void SceneHarness::Build() {
    ASSERT_EQ(loadError, "");
    ASSERT_FALSE(built()) << "the scene is built already; Rebuild starts it again";
    // Written before the engine exists, so the scene finds it when it loads. Rebuild passes here
    // too: with startLevel 5, a level of 7 reached in the meantime goes back to 5, while 0 keeps
    // the 7.
    if (options.startLevel > 0) Save::LevelSaveData::SetLevel(options.startLevel);
    _engine = std::make_unique<engine::Engine>(engine::EngineOptions{options.seed});
    for (const auto& made : onEngineMade) made();
    // Taken after the hooks and before any scene loads, so whatever the scene subscribes lies
    // above this baseline.
    _busListeners = BusListenerCounts();
    // The engine starts the input afresh; the screen is the backend's to report.
    engine::Input::SetScreen(options.screen.x, options.screen.y, 160.0f);
    MainSceneOptions sceneOptions;
    sceneOptions.battlefield = options.battlefield;
    sceneOptions.gameplayPanel = options.gameplayPanel;
    sceneOptions.buildSound = options.sound != SceneSound::Off;
    // The first clip stands for the whole bank: once it is there, a Rebuild reuses all five.
    if (options.sound == SceneSound::Effects && !_effects.Get("click")) {
        // Made on first use: the synthesis is the dearest part of a harness under the sanitizers.
        for (const char* name : {"click", "success", "fail", "panel_open", "panel_close"}) {
            if (auto clip = engine::ClipSynth::Make(name)) _effects.Add(std::move(*clip));
        }
    }
    // Null for Full as well as for Off; buildSound is what tells those two apart.
    sceneOptions.clips = options.sound == SceneSound::Effects ? &_effects : nullptr;
    sceneOptions.buildDebugPanel = options.debugPanel;
    sceneOptions.saveNotice = options.saveNotice;
    sceneOptions.showHand = options.showHand;
    // The scene data holds pointers to the harness's members, not copies.
    SceneData data{&tuning, &screensAssets, options.debugPanelOpen, &upgrades};
    data.wheel = &wheel;
    data.notifications = &notificationSettings;
    data.dailyMissions = &dailyMissions;
    data.loginRewards = &loginRewards;
    data.leaderboard = &leaderboard;
    data.leagues = &leagues;
    data.miniGame = &miniGame;
    if (options.runnerLevels) data.runner = &runner;
    RegisterScenes(_engine->world(), data, _scene, sceneOptions);
    ASSERT_NE(_engine->world().LoadScene(kMainSceneName), nullptr) << "the main scene did not load";
    // The handles in _scene can be checked only after the load.
    ASSERT_TRUE(_scene.gameManager) << "the main scene has no state machine";
    Step();
}

void SceneHarness::Rebuild() {
    TearDown();
    Build();
}

// The handles in _scene point into the engine's world, so they are cleared along with it. A second
// call changes nothing.
void SceneHarness::TearDown() {
    _engine.reset();
    _scene = MainScene{};
}

void SceneHarness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the tick, so code that reads the time during a frame already sees
        // that frame's dt included.
        engine::ClockService().Advance(dt);
        _engine->Tick(dt);
    }
}

void SceneHarness::Run(float seconds, float dt) {
    // Rounds to the nearest frame, so a quotient just under a whole number does not lose one. At
    // 60 frames a second, 0.5 s gives 30 frames and 0.02 s (1.2 frames) gives 1; less than half a
    // frame runs none.
    Step(static_cast<int>(std::lround(seconds / dt)), dt);
}

bool SceneHarness::RunUntil(const std::function<bool()>& done, float limitSeconds) {
    const int limit = static_cast<int>(std::lround(limitSeconds / kDt));
    for (int i = 0; i < limit; ++i) {
        // Tested before each step, so a condition that already holds costs no frame. A limit of 30
        // s allows 1800 steps, and the last one is judged by the return below the loop.
        if (done()) return true;
        Step();
    }
    return done();
}

bool SceneHarness::RunUntilState(Game::GameState state, float limitSeconds) {
    return RunUntil(
        [&] { return _scene.gameManager && _scene.gameManager->CurrentGameState == state; },
        limitSeconds);
}

void SceneHarness::BootToMenu(float dt) {
    // The state alone is not enough: the menu must be shown and the fade no longer covering it. A
    // scene without a fade screen counts as uncovered.
    const auto menuUp = [&] {
        const auto* menu = _scene.screens.menu.Get();
        const auto* fade = _scene.screens.fade.Get();
        return gameManager().CurrentGameState == Game::GameState::Menu && menu && menu->IsShown() &&
               (!fade || !fade->IsCovering());
    };
    // The intro, both loading halves with the pause between, and the fade, with room to spare.
    const float limit = 4.0f + 2.0f * screensAssets.settings.loadingHalfSeconds +
                        2.0f * screensAssets.settings.fadeDuration;
    // Rounded up so that a coarse dt does not shorten the limit. If the half were 1 s and the fade
    // 0.5 s, the limit would be 4 + 2 + 1 = 7 s, or 28 frames of 0.25 s.
    const int frames = static_cast<int>(std::ceil(limit / dt));
    for (int i = 0; i < frames && !menuUp(); ++i) Step(1, dt);
    ASSERT_TRUE(menuUp()) << "the menu did not open; shown: " << ShownPanels();
}

void SceneHarness::StartBattle() {
    ASSERT_EQ(gameManager().CurrentGameState, Game::GameState::Menu);
    // Read before the tap, because the tap changes the very state it describes; it serves only the
    // failure message.
    const std::string why = SceneTargets().Find("startBattleButton").why;
    Tap("startBattleButton");
    ASSERT_EQ(gameManager().CurrentGameState, Game::GameState::Gameplay)
        << "the start button did not start a battle (" << why << "); shown: " << ShownPanels();
}

void SceneHarness::SettleCamera(float limitSeconds) {
    CameraController* cameras = _scene.battlefield.cameraController.Get();
    ASSERT_NE(cameras, nullptr);
    const engine::CameraBrain* brain = cameras->brain.Get();
    ASSERT_NE(brain, nullptr);
    Step();  // a blend asked for in this frame starts with the next
    // RunUntil tests before it steps, so without the frame above a blend that was asked for but
    // not yet begun would pass as finished.
    ASSERT_TRUE(RunUntil([&] { return !brain->isBlending(); }, limitSeconds))
        << "the camera is still blending";
}

// Found as scripts find it; the element need only be on screen (tests tap greyed-out buttons).
std::optional<glm::vec2> SceneHarness::PointOf(const std::string& name) const {
    return SceneTargets().Find(name).point;
}

// Each pointer change gets a frame of its own; fed together, no frame would ever run with the
// pointer down.
void SceneHarness::Tap(glm::vec2 point) {
    engine::Input::FeedPointer(true, point);
    Step();
    engine::Input::FeedPointer(false, point);
    Step();
}

void SceneHarness::Tap(const std::string& name) {
    const auto point = PointOf(name);
    ASSERT_TRUE(point.has_value()) << name << " is not on screen; shown: " << ShownPanels();
    // The point was looked up once, so press and release land on the same spot even if the element
    // moves in between.
    Tap(*point);
}

void SceneHarness::Press(glm::vec2 point) {
    engine::Input::FeedPointer(true, point);
    Step();
    // Kept as the start of the slide in MoveAndRelease; the finger stays down until then.
    _pressedAt = point;
}

void SceneHarness::MoveAndRelease(glm::vec2 to) {
    constexpr int kSteps = 6;
    // Starts at 1 because Press has already held the starting point for a frame. From x = 100 to
    // 700 the frames see 200, 300 and so on up to 700, and the release then happens at exactly
    // that point.
    for (int i = 1; i <= kSteps; ++i) {
        engine::Input::FeedPointer(true, glm::mix(_pressedAt, to, static_cast<float>(i) / kSteps));
        Step();
    }
    engine::Input::FeedPointer(false, to);
    Step();
}

void SceneHarness::Drag(glm::vec2 from, glm::vec2 to) {
    Press(from);
    MoveAndRelease(to);
}

void SceneHarness::SetOnline(bool online) {
    // Runs no frame: the scene notices the change when it next asks.
    _reachability->state = online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                  : engine::NetworkReachability::NotReachable;
}

float SceneHarness::Gold() const {
    return CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
}

int SceneHarness::DesignEvents(const std::string& name) const {
    // Counts since the harness was constructed, across Rebuilds, and matches the whole name; a
    // test of one action compares the count before and after it.
    return static_cast<int>(
        std::count_if(_analytics->events.begin(), _analytics->events.end(), [&](const auto& e) {
            return e.kind == engine::AnalyticsEvent::Kind::Design && e.name == name;
        }));
}

std::string SceneHarness::ShownPanels() const { return UI::ShownPanels(_scene.screens).dump(); }

bool SceneHarness::Warned(const std::string& part) const {
    // Matches any part of a line, case included; an empty part matches as soon as there is one
    // warning.
    return std::any_of(_warnings.begin(), _warnings.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

}  // namespace test_support
