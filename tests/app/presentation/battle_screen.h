#pragma once
// A real battle on a 540×960 screen for picture tests: the game's main scene on the shipped
// tuning, a few turrets on the board and a running battle, with PNG capture through the
// offscreen renderer and pixel reads of the result.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/presentation/presenter.h"
#include "app/presentation/screenshot.h"
#include "app/scenes/battlefield.h"
#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
// inventory_slot.h needs the card type complete before its inline members.
#include "inventory/gameplay_panel.h"
#include "inventory/inventory_item_controller.h"
#include "persistence/game_economy_manager.h"
#include "tests/support/scene_harness.h"

namespace present_test {

namespace fs = std::filesystem;

inline fs::path SourceDir() {
    const char* dir = std::getenv("MD_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(".");
}

inline int Distance(engine::Rgba8 a, engine::Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A PNG read back, answering colours at y-up pixel positions like the draw list.
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (_surface) SDL_FreeSurface(_surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return _surface != nullptr; }
    int width() const { return _surface->w; }
    int height() const { return _surface->h; }
    engine::Rgba8 At(int x, int y) const {
        x = std::clamp(x, 0, width() - 1);
        y = std::clamp(y, 0, height() - 1);
        const auto* row =
            static_cast<const uint8_t*>(_surface->pixels) + (_surface->h - 1 - y) * _surface->pitch;
        const uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Distinct colours in a rectangle (x, y bottom left), quantised so anti-aliasing noise does
    // not count.
    size_t DistinctColors(int x, int y, int w, int h) const {
        std::set<uint32_t> seen;
        for (int j = y; j < y + h; j += 2) {
            for (int i = x; i < x + w; i += 2) {
                const engine::Rgba8 c = At(i, j);
                seen.insert((static_cast<uint32_t>(c.r >> 3) << 10) |
                            (static_cast<uint32_t>(c.g >> 3) << 5) |
                            static_cast<uint32_t>(c.b >> 3));
            }
        }
        return seen.size();
    }
    // The smallest colour distance to `target` in a rectangle.
    int Nearest(int x, int y, int w, int h, engine::Rgba8 target) const {
        int best = 1 << 20;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) best = std::min(best, Distance(At(i, j), target));
        }
        return best;
    }

private:
    SDL_Surface* _surface = nullptr;
};

// Fresh stores and services, a seeded engine, and a screen of the test's size. Scenes are
// registered by the derived fixture.
class PresentationFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    PresentationFixture() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        engine::SetAnalyticsService(std::make_unique<engine::RecordingAnalytics>());
        engine::SetHapticsService(std::make_unique<engine::RecordingHaptics>());
        dir = fs::temp_directory_path() /
              ("md_present_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }

    ~PresentationFixture() override {
        runtime.reset();  // its world's time, settings, input and battle assets go with it
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void StartEngine(uint64_t seed = 11) {
        runtime = std::make_unique<engine::Engine>(engine::EngineOptions{seed});
        // The engine starts the input afresh; the screen is the backend's to report.
        engine::Input::SetScreen(kWidth, kHeight, 160.0f);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Tick(kDt);
    }

    // Renders the presenter's frame to a PNG in the test's folder, also copied to
    // $MD_PRESENT_SHOTS when set so a person can look at it.
    std::string Shoot(const std::string& name) {
        const std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(SaveScreenshotPng(presenter, path, {kWidth, kHeight}));
        if (const char* keep = std::getenv("MD_PRESENT_SHOTS")) {
            std::error_code ec;
            fs::copy_file(path, fs::path(keep) / (name + ".png"),
                          fs::copy_options::overwrite_existing, ec);
        }
        return path;
    }

    fs::path dir;
    std::unique_ptr<engine::Engine> runtime;
    Presenter presenter;
};

// The real battle: the game's main scene on the shipped tuning, started from the menu with a few
// turrets on the board.
class BattleScreen : public PresentationFixture {
protected:
    BattleScreen() {
        harness.options.screen = {kWidth, kHeight};
        harness.options.sound = test_support::SceneSound::Off;
        harness.options.debugPanel = false;
        harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
    }

    void BuildBattle(uint64_t seed = 11) {
        harness.options.seed = seed;
        harness.Build();
        ASSERT_TRUE(harness.built());
        // The menu's opening gives the tower its level's look; then turrets and the battle.
        harness.BootToMenu(0.1f);
        PlaceTurret(field, TurretType::Gun, 0, 0);
        PlaceTurret(field, TurretType::Gun, 2, 1);
        PlaceTurret(field, TurretType::Blade, 1, 2);
        PlaceTurret(field, TurretType::Gun, 4, 3);
        harness.StartBattle();
    }

    void Step(int frames = 1) { harness.Step(frames); }

    test_support::SceneHarness harness;
    Battlefield& field = harness.scene().battlefield;
    GameplayPanel& gameplay = harness.scene().gameplay;
};

}  // namespace present_test
