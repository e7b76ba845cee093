#pragma once
// The game's main scene for tests, built by the app's own RegisterScenes on the shipped tuning,
// with recording device services (stores in memory, analytics, haptics, a network switch, the web
// opener, notifications, review, an audio device), a fixed seed and a fixed clock, and frames
// stepped headless through Engine::Tick. Suites own one harness per test; its destructor takes
// the scene down and puts every service it installed back to the start-up defaults.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/scenes/main_scene.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/audio/audio_clip_bank.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "engine/platform/clock.h"
#include "engine/platform/haptics.h"
#include "engine/platform/notifications.h"
#include "engine/platform/reachability.h"
#include "engine/platform/review.h"
#include "engine/platform/url_opener.h"
#include "engine/runtime/engine.h"
#include "persistence/upgrade_data.h"
#include "retention/daily_missions_data.h"
#include "retention/leaderboard_data.h"
#include "retention/league_data.h"
#include "retention/login_rewards_data.h"
#include "retention/mini_game_data.h"
#include "retention/notification_manager.h"
#include "retention/wheel_of_fortune_data.h"
#include "runner/runner_assets.h"
#include "ui/screens/screens_assets.h"

namespace test_support {

enum class SceneSound {
    Off = 0,      // no sound services at all: the cheapest scene
    Effects = 1,  // the screens' five effect clips, no music
    Full = 2,     // every clip the game synthesizes, music included
};

struct SceneHarnessOptions {
    uint64_t seed = 11;
    SceneSound sound = SceneSound::Effects;
    bool debugPanel = true;
    // The debug panel open from the start, as --debug asks.
    bool debugPanelOpen = false;
    // Written to the store before the build; 0 leaves the store's level (a fresh one: 1).
    int startLevel = 0;
    glm::ivec2 screen{1080, 1920};
    // The device clock's fixed start; it moves only with the frames.
    engine::DateTimeFields clockStart{2026, 6, 1, 10, 0, 0, 0};
    BattlefieldOptions battlefield;
    GameplayPanelOptions gameplayPanel;
    // What the save's opening found, as the app passes it on.
    UI::SaveNotice::Kind saveNotice = UI::SaveNotice::Kind::None;
    // The hand over the UI follows the pointer, as --show-hand asks.
    bool showHand = false;
    // Runner levels in place of the level scenes, with their own settings assets, as
    // --level-type runner asks.
    bool runnerLevels = false;
};

class SceneHarness {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    // The shipped assets folder (MD_SOURCE_DIR/assets; ./assets without it).
    static std::string AssetsDirectory();

    explicit SceneHarness(SceneHarnessOptions options = {});
    ~SceneHarness();
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    // The shipped data, loaded at construction. Change it before Build: the scene reads it as
    // it would read the assets, and it outlives the scene.
    Game::Tuning tuning;
    UI::ScreensAssets screensAssets;
    UpgradeData upgrades;
    Retention::WheelOfFortuneData wheel;
    Retention::NotificationSettings notificationSettings;
    DailyMissionsData dailyMissions;
    LoginRewardsData loginRewards;
    Retention::LeaderboardData leaderboard;
    Retention::LeaguesData leagues;
    Retention::MiniGameData miniGame;
    // Loaded only with options.runnerLevels.
    RunnerAssets runner;
    SceneHarnessOptions options;
    // Why the shipped data did not load (the harness has then failed the test).
    std::string loadError;
    // Run by every Build once the engine is made, before the scene loads: the bus belongs to
    // the engine's world, so a test listens to what the scene raises while it builds from here.
    std::vector<std::function<void()>> onEngineMade;

    // Registers the scenes, loads the main scene and runs its first frame: the state machine is
    // in Intro. Preferences written before stay; the level is set from options.startLevel.
    void Build();
    // The game closed and started again on the same stores.
    void Rebuild();
    // Takes the scene down (also done by the destructor); the stores stay.
    void TearDown();
    bool built() const { return _engine != nullptr; }
    // Empty preference and serialization stores: the next Build is a fresh install.
    void ResetStores();

    engine::Engine& engine() { return *_engine; }
    MainScene& scene() { return _scene; }
    Game::GameManager& gameManager() { return *_scene.gameManager; }

    // Frames of real time `dt` each; the device clock moves with them.
    void Step(int frames = 1, float dt = kDt);
    void Run(float seconds, float dt = kDt);
    // Steps until `done` holds; false if it still does not after `limitSeconds`.
    bool RunUntil(const std::function<bool()>& done, float limitSeconds);
    bool RunUntilState(Game::GameState state, float limitSeconds = 30.0f);

    // From the intro through loading and the fade into the menu, until the menu is all there.
    // `dt` may be coarser than a frame: nothing but the screens moves before the menu.
    void BootToMenu(float dt = kDt);
    // From the menu, the player's tap on startBattleButton.
    void StartBattle();
    // Until the camera's blend (the battle's start, a new level) is over: screen points of the
    // board stay where they are from then on.
    void SettleCamera(float limitSeconds = 5.0f);

    // The screen point of a shown element (UI by name, or a board slot through the game camera).
    std::optional<glm::vec2> PointOf(const std::string& name) const;
    // A quick tap: press, one frame, release, one frame.
    void Tap(glm::vec2 point);
    void Tap(const std::string& name);
    // A finger put down and held for one frame.
    void Press(glm::vec2 point);
    // The held finger slid to `to` over six frames, then lifted.
    void MoveAndRelease(glm::vec2 to);
    void Drag(glm::vec2 from, glm::vec2 to);

    void SetOnline(bool online);

    float Gold() const;
    int DesignEvents(const std::string& name) const;
    // The names of the shown panels, as the state dump reports them.
    std::string ShownPanels() const;

    engine::RecordingAnalytics& analytics() { return *_analytics; }
    engine::RecordingHaptics& haptics() { return *_haptics; }
    engine::FakeReachability& reachability() { return *_reachability; }
    engine::RecordingUrlOpener& urls() { return *_urls; }
    engine::RecordingNotifications& notifications() { return *_notifications; }
    engine::RecordingReview& review() { return *_review; }
    engine::RecordingAudioDevice& audio() { return _audio; }
    engine::FakeClock& clock() { return *_clock; }
    // Warning and error lines logged since construction.
    const std::vector<std::string>& warnings() const { return _warnings; }
    bool Warned(const std::string& part) const;

private:
    void InstallServices();
    void RestoreServices();

    engine::AudioClipBank _effects;
    engine::RecordingAudioDevice _audio;
    engine::RecordingAnalytics* _analytics = nullptr;
    engine::RecordingHaptics* _haptics = nullptr;
    engine::FakeReachability* _reachability = nullptr;
    engine::RecordingUrlOpener* _urls = nullptr;
    engine::RecordingNotifications* _notifications = nullptr;
    engine::RecordingReview* _review = nullptr;
    engine::FakeClock* _clock = nullptr;
    engine::Log::Sink _previousSink;
    engine::LogLevel _previousMinimumLevel = engine::LogLevel::Info;
    std::vector<std::string> _warnings;
    std::vector<size_t> _busListeners;

    std::unique_ptr<engine::Engine> _engine;
    MainScene _scene;
    glm::vec2 _pressedAt{0.0f};
};

}  // namespace test_support
