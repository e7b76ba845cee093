#include "battle/zombie_spawner.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/battle/battle_fixture.h"

namespace {

TEST(ZombieSpawnerMath, BurstSizes) {
    struct Case {
        float rate, r, base;
        int expected;
    };
    const Case cases[] = {
        // Base 2: the fractional part is 0, so only a random number of exactly 0 adds one.
        {2.0f, 0.0f, 2.0f, 3},
        {2.0f, 0.000001f, 2.0f, 2},
        {2.0f, 1.0f, 2.0f, 2},
        // Upgraded rate 1.2 on base 1.6: 2.2 (three zombies) or 1.2 (two).
        {1.2f, 0.6f, 1.6f, 3},
        {1.2f, 0.61f, 1.6f, 2},
        {1.6f, 0.3f, 1.6f, 3},
        {1.6f, 0.9f, 1.6f, 2},
        {0.0f, 0.9f, 1.6f, 0},
        {0.0f, 0.1f, 1.6f, 1},
        {-3.0f, 0.1f, 1.6f, 0},
        {1e9f, 0.5f, 1.6f, ZombieSpawner::kMaxBurst},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZombieSpawner::BurstSize(c.rate, c.r, c.base), c.expected)
            << "rate " << c.rate << " r " << c.r << " base " << c.base;
    }
}

TEST(ZombieSpawnerMath, TierBoundaries) {
    struct Case {
        float r;
        int expected;
    };
    const Case cases[] = {{0.0f, 0}, {0.6f, 0},       {0.6000001f, 1},
                          {0.9f, 1}, {0.9000001f, 2}, {1.0f, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(ZombieSpawner::TierFor(c.r, 0.6f, 0.3f), c.expected) << c.r;
}

class SpawnerTest : public battle_test::BattleFixture {
protected:
    int ZombiesOut() {
        int out = 0;
        for (int level = 0; level < 3; ++level) out += zombiePool(level).OutCount();
        return out;
    }
};

TEST_F(SpawnerTest, FirstBurstComesOnTheFirstFrameAfterTheStartThenEveryInterval) {
    settings.zombieSpawnInterval = 1.0f;
    Build();
    ZombieSpawner& spawner = *field.spawner;
    Step(10);
    EXPECT_EQ(spawner.bursts(), 0);
    field.gameplayController->StartGameplay();
    Step();
    EXPECT_EQ(spawner.bursts(), 1);
    Run(0.95f);
    EXPECT_EQ(spawner.bursts(), 1);
    Run(0.1f);
    EXPECT_EQ(spawner.bursts(), 2);
}

TEST_F(SpawnerTest, ThirdTierRateChangesNothing) {
    // The tier mix comes from T1 and T2 alone: a seeded battle spawns the same zombies.
    auto spawnMix = [this](float t3) {
        settings.T3ZombieSpawnRate = t3;
        Build(11);
        field.gameplayController->StartGameplay();
        Run(6.0f);
        std::array<int, 3> mix{};
        for (int level = 0; level < 3; ++level)
            mix[static_cast<size_t>(level)] = zombiePool(level).PeakOut();
        TearDownWorld();
        return mix;
    };
    EXPECT_EQ(spawnMix(0.1f), spawnMix(0.9f));
}

TEST_F(SpawnerTest, ZombiesWhoseDelayEndsAfterTheFinishStillComeOutAndClimb) {
    settings.zombieSpawnInterval = 100.0f;
    settings.zombieSpawnRateBase = 3.0f;
    Build();
    field.gameplayController->StartGameplay();
    Step();  // the burst: three spawns, each after up to 0.5 s
    EXPECT_EQ(field.spawner->bursts(), 1);
    const int early = ZombiesOut();
    EXPECT_LT(early, 3);
    field.gameplayController->FinishGameplay(false, 0.0f);
    Run(0.6f);
    EXPECT_FALSE(field.spawner->isActive());
    EXPECT_EQ(field.spawner->spawned(), 3);
    // The ones recalled at the finish are back; the late ones climb on.
    EXPECT_EQ(ZombiesOut(), 3 - early);
}

TEST_F(SpawnerTest, TimerCarriesOverFromOneBattleToTheNext) {
    settings.zombieSpawnInterval = 1.0f;
    Build();
    field.gameplayController->StartGameplay();
    Run(0.5f);
    const float left = field.spawner->spawnTimer();
    field.gameplayController->FinishGameplay(true, 0.0f);
    Step(2);
    // The announcement comes from the tween step, after that frame's Update has counted down.
    EXPECT_FLOAT_EQ(field.spawner->spawnTimer(), left - kDt);
    field.gameplayController->StartGameplay();
    const long before = field.spawner->bursts();
    Run(0.4f);
    EXPECT_EQ(field.spawner->bursts(), before);
}

}  // namespace
