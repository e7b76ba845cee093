// The main scene as the game builds it, on the shipped tuning, with recording services and a
// network switch: the screens' suites drive it by taps on named elements.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/scene_harness.h"
#include "ui/menu/tap_to_start.h"
#include "ui/screens/screens_builder.h"

class ScreensTest : public ::testing::Test {
protected:
    static constexpr float kDt = test_support::SceneHarness::kDt;

    // The debug panel open from the start (--debug).
    bool showDebugPanel = false;

    // Builds the main scene and runs its first frame: the state machine is in Intro.
    void Launch() {
        harness.options.debugPanelOpen = showDebugPanel;
        harness.Build();
        ASSERT_TRUE(harness.built());
        runtime = &harness.engine();
        gm = &harness.gameManager();
    }

    void TearDownWorld() { harness.TearDown(); }
    void Step(int frames = 1) { harness.Step(frames); }
    void Run(float seconds) { harness.Run(seconds); }
    bool RunUntil(Game::GameState state, float limit = 30.0f) {
        return harness.RunUntilState(state, limit);
    }

    // Loading shortened; then straight into the menu.
    void LaunchToMenu() {
        assets.settings.loadingHalfSeconds = 0.2f;
        Launch();
        ASSERT_TRUE(RunUntil(Game::GameState::Menu, 10.0f));
        Run(1.0f);  // the fade into the menu is over
    }

    std::optional<glm::vec2> PointOf(const std::string& name) const {
        return harness.PointOf(name);
    }
    void Tap(glm::vec2 point) { harness.Tap(point); }
    void Tap(const std::string& name) { harness.Tap(name); }

    float Gold() const { return harness.Gold(); }
    int DesignEvents(const std::string& name) const { return harness.DesignEvents(name); }
    std::string Shown() const { return harness.ShownPanels(); }

    test_support::SceneHarness harness;
    const std::string assetsDir = test_support::SceneHarness::AssetsDirectory();
    Game::Tuning* tuning = &harness.tuning;
    UI::ScreensAssets& assets = harness.screensAssets;
    engine::RecordingAudioDevice& device = harness.audio();
    engine::RecordingAnalytics* analytics = &harness.analytics();
    engine::RecordingHaptics* haptics = &harness.haptics();
    engine::FakeReachability* reachability = &harness.reachability();
    engine::RecordingUrlOpener* urls = &harness.urls();
    engine::Engine* runtime = nullptr;
    Game::GameManager* gm = nullptr;
    Battlefield& field = harness.scene().battlefield;
    UI::Screens& screens = harness.scene().screens;
    GameplayPanel& gameplay = harness.scene().gameplay;
};
