// The main scene as the game builds it: the state machine, the battlefield and battle controller,
// the battle screen's inventory and the screens, on the shipped tuning, with recording services
// (preferences in memory, analytics, haptics, web opener, audio device) and a network switch.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "battle/battle_context.h"
#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "core/tuning.h"
#include "engine/audio/audio_clip_bank.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_synth.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/reachability.h"
#include "engine/platform/url_opener.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"
#include "app/scenes/battlefield.h"
#include "inventory/gameplay_panel.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"
#include "ui/screens_builder.h"
#include "ui/tap_to_start.h"

class ScreensTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    ScreensTest() {
        const char* root = std::getenv("MD_SOURCE_DIR");
        assetsDir = std::string(root ? root : ".") + "/assets";
        auto loaded = Game::LoadTuning(assetsDir);
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        if (loaded.ok()) tuning = std::make_unique<Game::Tuning>(std::move(loaded.value()));
        auto screens = UI::LoadScreensAssets(assetsDir);
        EXPECT_TRUE(screens.ok()) << screens.error().ToString();
        if (screens.ok()) assets = std::move(screens.value());

        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        analytics = recording.get();
        engine::SetAnalyticsService(std::move(recording));
        auto haptic = std::make_unique<engine::RecordingHaptics>();
        haptics = haptic.get();
        engine::SetHapticsService(std::move(haptic));
        auto reach = std::make_unique<engine::FakeReachability>();
        reachability = reach.get();
        engine::SetReachabilityService(std::move(reach));
        auto opener = std::make_unique<engine::RecordingUrlOpener>();
        urls = opener.get();
        engine::SetUrlOpenerService(std::move(opener));
        engine::AudioDevice::SetCurrent(&device);
        engine::AudioListener::Reset();
        engine::Time::SetTimeScale(1.0f);
        engine::Input::Reset();
        engine::Input::SetScreen(1080, 1920, 160.0f);
        for (const char* name : {"click", "success", "fail", "panel_open", "panel_close"}) {
            bank.Add(*engine::ClipSynth::Make(name));
        }
    }

    ~ScreensTest() override {
        TearDownWorld();
        engine::AudioDevice::SetCurrent(nullptr);
        engine::AudioListener::Reset();
        engine::SetReachabilityService(nullptr);
        engine::SetUrlOpenerService(nullptr);
        engine::SetAnalyticsService(nullptr);
        engine::SetHapticsService(nullptr);
        engine::Input::Reset();
    }

    void TearDownWorld() {
        runtime.reset();
        gm = nullptr;
    }

    bool showDebugPanel = false;

    // Builds the main scene and runs its first frame: the state machine is in Intro.
    void Launch(UI::ScreensOptions options = {}) {
        ASSERT_TRUE(tuning);
        runtime = std::make_unique<engine::Engine>(engine::EngineOptions{11});
        engine::World& world = runtime->world();
        RegisterLevelScenes(world);
        if (!options.assets) options.assets = &assets;
        if (!options.clips) options.clips = &bank;
        world.RegisterScene("Main", [this, options](engine::Scene& scene) {
            auto& manager = scene.CreateGameObject("GameManager").AddComponent<Game::GameManager>();
            manager.gameSettingslv1 = tuning->level1.get();
            manager.gameSettingslv2 = tuning->laterLevels.get();
            field = BuildBattlefield(scene, *tuning);
            ConnectBattlefield(manager, field);
            screens = UI::BuildScreens(scene, manager, options);
            screens.debug->options.battle = field.gameplayController;
            screens.debug->showAtStart = showDebugPanel;
            screens.rewardMultiplier->wallet = field.wallet;
            screens.rewardMultiplier->gameManager = &manager;
            screens.finishFail->gameplayController = field.gameplayController;
            gameplay = BuildGameplayPanel(*screens.gameplayContent, field.gameplayController.Get(), field.boardAnchors, screens.currencyContent.Get());
            gm = &manager;
        });
        world.LoadScene("Main");
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Tick(kDt);
    }
    void Run(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    // Runs until the state is reached; false after `limit` seconds.
    bool RunUntil(Game::GameState state, float limit = 30.0f) {
        for (int i = 0; i < static_cast<int>(limit / kDt); ++i) {
            if (gm->CurrentGameState == state) return true;
            Step();
        }
        return gm->CurrentGameState == state;
    }

    // Loading shortened; then straight into the menu.
    void LaunchToMenu() {
        assets.settings.loadingHalfSeconds = 0.2f;
        Launch();
        ASSERT_TRUE(RunUntil(Game::GameState::Menu, 10.0f));
        Run(1.0f);  // the fade into the menu is over
    }

    static std::optional<glm::vec2> PointOf(const std::string& name) {
        engine::World* world = engine::World::Current();
        engine::GameObject* go = world ? world->Find(name) : nullptr;
        if (!go || !go->activeInHierarchy()) return std::nullopt;
        const auto* rect = go->GetComponent<engine::RectTransform>();
        if (!rect) return std::nullopt;
        return rect->ScreenBounds().center();
    }

    // A quick tap (press, one frame, release) through the pointer events.
    void Tap(glm::vec2 point) {
        engine::Input::FeedPointer(true, point);
        Step();
        engine::Input::FeedPointer(false, point);
        Step();
    }
    void Tap(const std::string& name) {
        const auto point = PointOf(name);
        ASSERT_TRUE(point) << name << " is not on screen";
        Tap(*point);
    }

    float Gold() const { return CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold); }
    int DesignEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->events) n += e.kind == engine::AnalyticsEvent::Kind::Design && e.name == name;
        return n;
    }
    std::string Shown() const { return UI::ShownPanels(screens).dump(); }

    std::string assetsDir;
    std::unique_ptr<Game::Tuning> tuning;
    UI::ScreensAssets assets;
    engine::AudioClipBank bank;
    engine::RecordingAudioDevice device;
    engine::RecordingAnalytics* analytics = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
    engine::FakeReachability* reachability = nullptr;
    engine::RecordingUrlOpener* urls = nullptr;
    std::unique_ptr<engine::Engine> runtime;
    Game::GameManager* gm = nullptr;
    Battlefield field;
    UI::Screens screens;
    GameplayPanel gameplay;
};
