/*
 * Plays a real battle ahead of time, so that a benchmark starts from a crowded scene. The
 * constructor loads the data, stores the upgrades before the scene is built, then plays for the
 * recipe's time; each step moves the automatic player first and the scene second. Nothing here
 * asks for a draw list: the caller builds it through the presenter, which also supplies the zombie
 * count.
 */
#include "bench/draw/recorded_battle.h"

#include <cstdio>
#include <cstdlib>

#include "app/autoplay/auto_player.h"
#include "app/presentation/presenter.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "tests/support/scene_harness.h"

namespace bench {

// Members are destroyed last to first, so the presenter and the player go before the harness whose
// scene they work on.
struct LiveBattle::State {
    std::unique_ptr<test_support::SceneHarness> harness;
    std::unique_ptr<AutoPlayer> player;
    Presenter presenter;
};

LiveBattle::LiveBattle(const CrowdRecipe& recipe, glm::ivec2 screen)
    : _state(std::make_unique<State>()) {
#ifdef MD_SOURCE_DIR
    // The final 0 keeps a value the environment already holds.
    setenv("MD_SOURCE_DIR", MD_SOURCE_DIR, 0);
#endif
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    test_support::SceneHarnessOptions options;
    options.sound = test_support::SceneSound::Off;
    options.debugPanel = false;
    options.screen = screen;
    options.startLevel = recipe.level;
    _state->harness = std::make_unique<test_support::SceneHarness>(options);
    test_support::SceneHarness& harness = *_state->harness;
    if (!harness.loadError.empty()) {
        std::fprintf(stderr, "bench_draw: the game's data did not load: %s\n",
                     harness.loadError.c_str());
        return;
    }
    // As a save after hours of play holds it: the crowd grows with every upgrade bought.
    engine::Prefs().SetFloat("SpawnRateUpgradesPurchased", recipe.spawnRateUpgrades);
    harness.Build();
    AutoPlayerOptions autoplay;
    autoplay.seed = 3;
    autoplay.battle = harness.scene().battlefield.gameplayController;
    autoplay.gameManager = harness.scene().gameManager;
    _state->player = std::make_unique<AutoPlayer>(autoplay);
    // 60 s at 1/60 s a frame gives about 3,600 steps; the cast drops a part frame.
    const int frames = static_cast<int>(recipe.seconds / test_support::SceneHarness::kDt);
    for (int i = 0; i < frames; ++i) Step();
    if (const GameplayController* battle = harness.scene().battlefield.gameplayController.Get()) {
        _state->presenter.hitTextPool = battle->hitTextPool;
    }
}

LiveBattle::~LiveBattle() = default;

// The player is made only once the data has loaded, so its presence doubles as the success flag.
bool LiveBattle::ok() const { return _state->player != nullptr; }

void LiveBattle::Step() {
    if (!ok()) return;
    _state->player->Step(test_support::SceneHarness::kDt);
    _state->harness->Step();
}

void LiveBattle::Resize(glm::ivec2 screen) {
    engine::Input::SetScreen(screen.x, screen.y, 160.0f);
    _state->harness->Step();
}

Presenter& LiveBattle::presenter() { return _state->presenter; }

int LiveBattle::zombies() const { return _state->presenter.world().stats().zombies; }

}  // namespace bench
