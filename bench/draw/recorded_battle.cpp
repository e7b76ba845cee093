/*
 * Plays the real scene without sound or debug panel and turns its final state into draw lists. The
 * harness owns the scene, the automatic player acts on it before each step, and after the
 * requested game time a presenter paints one list per size. Data must load before the scene is
 * built, and the player needs the built scene's controller and manager. Each finished list is
 * moved out with no tie to the renderer that measured its text.
 */
#include "bench/draw/recorded_battle.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/autoplay/auto_player.h"
#include "app/presentation/presenter.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "tests/support/scene_harness.h"

namespace bench {

std::vector<RecordedFrame> RecordBusyBattle(const std::vector<glm::ivec2>& sizes,
                                            float gameSeconds) {
    std::vector<RecordedFrame> out;
    // The first size also sets up the harness screen below, so an empty list has to leave here.
    if (sizes.empty()) return out;
#ifdef MD_SOURCE_DIR
    // The final 0 keeps a value already set in the environment.
    setenv("MD_SOURCE_DIR", MD_SOURCE_DIR, 0);
#endif
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    test_support::SceneHarnessOptions options;
    options.sound = test_support::SceneSound::Off;
    options.debugPanel = false;
    options.screen = sizes.front();
    test_support::SceneHarness harness(options);
    if (!harness.loadError.empty()) {
        std::fprintf(stderr, "bench_draw: the game's data did not load: %s\n",
                     harness.loadError.c_str());
        return out;
    }
    harness.Build();
    AutoPlayerOptions autoplay;
    // A fixed seed keeps the player's choices repeatable from run to run.
    autoplay.seed = 3;
    autoplay.battle = harness.scene().battlefield.gameplayController;
    autoplay.gameManager = harness.scene().gameManager;
    AutoPlayer player(autoplay);
    const int frames = static_cast<int>(gameSeconds / test_support::SceneHarness::kDt);
    for (int i = 0; i < frames; ++i) {
        player.Step(test_support::SceneHarness::kDt);
        harness.Step();
    }

    Presenter presenter;
    // The controller is looked up again after play and may be gone; the presenter then gets no hit
    // text pool.
    if (const GameplayController* battle = harness.scene().battlefield.gameplayController.Get()) {
        presenter.hitTextPool = battle->hitTextPool;
    }
    for (const glm::ivec2 size : sizes) {
        // The screens lay out for the screen the input reports; one frame applies a new size.
        engine::Input::SetScreen(size.x, size.y, 160.0f);
        harness.Step();
        // Text boxes measure with the fonts the picture is drawn with.
        engine::OffscreenRenderer measurer(8, 8);
        presenter.SetTextMeasurer(&measurer);
        RecordedFrame frame;
        frame.size = size;
        presenter.Draw(frame.list, glm::vec2(size));
        // The measurer dies at the end of this pass while the presenter and the list live on, so
        // both must let go of it first.
        presenter.SetTextMeasurer(nullptr);
        frame.list.SetTextMeasurer(nullptr);
        out.push_back(std::move(frame));
    }
    return out;
}

}  // namespace bench
