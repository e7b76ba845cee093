// The game's main scene makes its battle pools' pre-fills a slice a frame: no frame makes more
// copies than the warm budget, whichever pool they belong to, and every pool has its whole
// pre-fill while the intro still shows.
#include <gtest/gtest.h>

#include <vector>

#include "battle/pool_warmer.h"
#include "core/game_manager.h"
#include "tests/support/scene_harness.h"

namespace {

// Gathers the pools that share the budget into one list, so that their copies can be summed across
// pools. The pointers are not checked here; the test does that before it uses them.
std::vector<const PoolBase*> BattlePools(const Battlefield& field) {
    std::vector<const PoolBase*> pools;
    const GameplayController& c = *field.gameplayController;
    for (const auto& ref : c.zombiePoolsController->pools) pools.push_back(ref.Get());
    for (const auto& ref : c.bulletPoolsController->pools) pools.push_back(ref.Get());
    for (const auto& ref : c.particlePoolsController->bulletExplosionPools)
        pools.push_back(ref.Get());
    pools.push_back(c.particlePoolsController->zombieHitPool.Get());
    pools.push_back(c.hitTextPool.Get());
    return pools;
}

int Made(const std::vector<const PoolBase*>& pools) {
    int made = 0;
    for (const PoolBase* pool : pools) made += pool->Population();
    return made;
}

int PreFill(const std::vector<const PoolBase*>& pools) {
    int wanted = 0;
    for (const PoolBase* pool : pools) wanted += pool->poolSize;
    return wanted;
}

TEST(BattlefieldWarmUp, NoFrameOfTheMainSceneMakesMoreThanTheBudgetAndTheIntroSeesItDone) {
    struct Case {
        int option;  // BattlefieldOptions::warmCopiesPerFrame
        int budget;
    };
    // Read from a default warmer, so the test follows the game's own number. The option 0 in the
    // first case stands for that default, while 40 replaces it.
    const int gameBudget = PoolWarmer{}.copiesPerFrame;
    for (const Case& c : {Case{0, gameBudget}, Case{40, 40}}) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget);
        test_support::SceneHarnessOptions options;
        options.sound = test_support::SceneSound::Off;
        options.debugPanel = false;
        options.battlefield.warmCopiesPerFrame = c.option;
        test_support::SceneHarness harness(options);
        harness.Build();
        const std::vector<const PoolBase*> pools = BattlePools(harness.scene().battlefield);
        for (const PoolBase* pool : pools) ASSERT_NE(pool, nullptr);
        const int wanted = PreFill(pools);
        ASSERT_GT(wanted, c.budget) << "a pre-fill a single frame could make shows nothing";
        EXPECT_EQ(Made(pools), c.budget) << "the first frame";
        // Build has already run the first frame, as the check above shows, so the count starts at
        // one.
        int frames = 1;
        // The limit of 200 frames ends the loop if the filling stalls.
        while (Made(pools) < wanted && frames < 200) {
            const int before = Made(pools);
            harness.Step();
            ++frames;
            EXPECT_LE(Made(pools) - before, c.budget) << "frame " << frames;
        }
        // Division rounded up: 100 copies at 40 a frame take (100 + 39) / 40 = 3 frames, making
        // 40, 40 and 20. Every frame but the last must therefore use its whole budget.
        EXPECT_EQ(frames, (wanted + c.budget - 1) / c.budget);
        // Two more frames show that the filling stops at the pool size.
        harness.Step(2);
        EXPECT_EQ(harness.gameManager().CurrentGameState, Game::GameState::Intro);
        for (const PoolBase* pool : pools) {
            EXPECT_EQ(pool->Population(), pool->poolSize) << pool->gameObject().name();
            EXPECT_EQ(pool->IdleCount(), pool->poolSize) << pool->gameObject().name();
        }
    }
}

}  // namespace
