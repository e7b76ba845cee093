/*
 * Follows zombies from the pool through climbing, side-stepping, hits, death or the roof, and back
 * to the pool. A test takes a zombie at a known place, runs frames, and reads its position along
 * with the pool's idle and out counts, which show whether a life ended in exactly one return. The
 * pool hands the same object out again, so several tests check that a timer from an earlier life
 * or an earlier hit does not act on the present one. Table values are changed before Build.
 */
#include "battle/zombie_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/health_controller.h"
#include "battle/zombie_effects_controller.h"
#include "core/event_manager.h"
#include "engine/physics/sphere_collider.h"
#include "tests/battle/battle_fixture.h"

namespace {

class ZombieTest : public battle_test::BattleFixture {
protected:
    // Something on the step-aside layer at a point (a neighbour the zombie meets).
    engine::GameObject& Obstacle(glm::vec3 at) {
        engine::GameObject& go = engine::GameObject::Create("Neighbour");
        go.SetLayer(ZombieController::kStepAsideLayer);
        auto& c = go.AddComponent<engine::SphereCollider>();
        c.isTrigger = true;
        c.radius = 0.1f;
        go.transform().SetPosition(at);
        return go;
    }
};

TEST_F(ZombieTest, ClimbsInHopsOfHalfAUnitEvery045Seconds) {
    Build();
    ZombieController& z = TakeZombie(0, glm::vec3(0.0f, -6.0f, 0.0f));
    EXPECT_TRUE(z.isAlive());
    EXPECT_TRUE(z.isWalking());
    // Four hops take 1.8 s and climb 2 units, from -6 to -4.
    Run(0.45f * 4);
    EXPECT_NEAR(z.transform().position().y, -6.0f + 0.5f * 4, 0.02f);
    EXPECT_NEAR(z.transform().position().x, 0.0f, 1e-4f);
}

TEST_F(ZombieTest, StepsAsideFromANeighbourUntilTheyAre075Apart) {
    // Neighbours met in the same step are told in the order they were made; the last one near
    // enough decides the one side-step the zombie makes.
    struct Case {
        std::vector<float> neighbourDx;  // each neighbour's x minus the zombie's
        float expectedShift;
    };
    // The shift leaves the deciding neighbour 0.75 away: one at -0.3 pushes the zombie to 0.45,
    // and one at 0.3 to -0.45. At equal x it goes right. With -0.3 and 0.5 the later one decides,
    // 0.5 - 0.75 = -0.25; with -0.3 and 0.8 the second is too far off to count, so the first does.
    const Case cases[] = {{{-0.3f}, 0.45f},       {{0.3f}, -0.45f},        {{0.0f}, 0.75f},
                          {{0.8f}, 0.0f},         {{-0.3f, 0.5f}, -0.25f}, {{0.3f, -0.5f}, 0.25f},
                          {{-0.3f, 0.8f}, 0.45f}, {{0.8f, 0.8f}, 0.0f}};
    for (const Case& c : cases) {
        Build();
        ZombieController& z = TakeZombie(0, glm::vec3(0.0f, -6.0f, 0.0f));
        for (float dx : c.neighbourDx) Obstacle(glm::vec3(dx, -6.0f, 0.0f));
        Run(1.0f);
        EXPECT_NEAR(z.transform().position().x, c.expectedShift, 1e-3f)
            << "neighbours at " << ::testing::PrintToString(c.neighbourDx);
        TearDownWorld();
    }
}

TEST_F(ZombieTest, KillPayIsTheWholePartOfValueTimesRow) {
    struct Case {
        float zombieValueBase;
        float rowValue;
        float paid;
    };
    // The products are 1.5, 0.5 and 5, and the fraction is dropped, so a cheap zombie can pay 0
    // and still announce its payment.
    const Case cases[] = {{3.0f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.0f}, {2.0f, 2.5f, 5.0f}};
    for (const Case& c : cases) {
        settings.zombieValueBase = c.zombieValueBase;
        zombieTable().zombies[0].value = c.rowValue;
        Build();
        std::vector<float> paid;
        std::vector<glm::vec3> where;
        auto handle = Game::EventManager::GameCurrencyEarnedWorld.Subscribe(
            [&](Game::CurrencyType type, glm::vec3 at, int count, float amount) {
                EXPECT_EQ(type, Game::CurrencyType::Gold);
                EXPECT_EQ(count, 0);
                paid.push_back(amount);
                where.push_back(at);
            });
        ZombieController& z = TakeZombie(0, glm::vec3(1.0f, -5.0f, 0.0f));
        // Far more than the zombie's health, so one call kills it. No frame runs before the
        // checks, so the pay must be announced within this call.
        z.healthController->GetDamage(1e6f);
        // The handler refers to locals of this loop, so it is removed before the ASSERT below can
        // leave the function.
        Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(handle);
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_FLOAT_EQ(paid[0], c.paid);
        EXPECT_NEAR(where[0].x, z.transform().position().x, 1e-4f);
        HitTextPool& labels = *field.gameplayController->hitTextPool;
        EXPECT_EQ(labels.OutCount(), 1) << "the label shows even for 0";
        TearDownWorld();
    }
}

TEST_F(ZombieTest, DeadZombieSinksAndReturnsOnce) {
    Build();
    ZombiePool& pool = zombiePool(0);
    ZombieController& z = TakeZombie(0, glm::vec3(0.0f, -5.0f, 0.0f));
    // Counted after the zombie was taken, so a single return makes it one more and a double return
    // would make it two.
    const int idle = pool.IdleCount();
    z.healthController->GetDamage(1e6f);
    EXPECT_FALSE(z.isAlive());
    EXPECT_FALSE(z.collider->enabled());
    Run(1.0f);
    EXPECT_LT(z.transform().position().y, -5.5f);
    // This brings the time since death to 2.1 s, just past the 2 s that sinking takes.
    Run(1.1f);
    EXPECT_EQ(pool.IdleCount(), idle + 1);
    EXPECT_FALSE(z.gameObject().activeSelf());
}

TEST_F(ZombieTest, RoofThenDeathStillReturnsOncePerLife) {
    Build();
    ZombiePool& pool = zombiePool(0);
    ZombieController& z = TakeZombie(0, glm::vec3(0.0f, 2.0f, 0.0f));
    const int idle = pool.IdleCount();
    z.RotateOnRoof();
    Run(0.5f);
    z.healthController->GetDamage(1e6f);  // sinking: would return at 2.5 s
    Run(1.1f);                            // the roof's return at 1.5 s comes first
    EXPECT_EQ(pool.IdleCount(), idle + 1);
    // Taken again for a new life before the old sink would have ended.
    ZombieController* again = pool.GetObjectFromPool(glm::vec3(0.0f, -8.0f, 0.0f));
    // The rest of the test means something only if this is the same object, since only then could
    // a leftover sink timer send it back.
    ASSERT_EQ(again, &z);
    // Runs from 1.6 s to 3.1 s, past the 2.5 s at which the first life's sink would have ended.
    Run(1.5f);
    EXPECT_TRUE(z.isAlive());
    EXPECT_TRUE(z.gameObject().activeSelf());
    EXPECT_EQ(pool.IdleCount(), idle);
}

TEST_F(ZombieTest, RoofReturnsTheZombieAfter15Seconds) {
    Build();
    ZombiePool& pool = zombiePool(0);
    ZombieController& z = TakeZombie(0, glm::vec3(0.0f, 6.0f, 0.0f));
    const int idle = pool.IdleCount();
    z.RotateOnRoof();
    // The checks at 1.4 s and 1.6 s bracket the 1.5 s return.
    Run(1.4f);
    EXPECT_EQ(pool.IdleCount(), idle);
    Run(0.2f);
    EXPECT_EQ(pool.IdleCount(), idle + 1);
}

TEST_F(ZombieTest, BattleEndRecallsEveryZombieOut) {
    Build();
    // The levels go 0, 1, 2, 0, 1, so every pool has at least one zombie out to recall.
    for (int i = 0; i < 5; ++i) TakeZombie(i % 3, glm::vec3(0.0f, -6.0f + i, 0.0f));
    field.gameplayController->FinishGameplay(true, 0.0f);
    Step();
    for (int level = 0; level < 3; ++level) EXPECT_EQ(zombiePool(level).OutCount(), 0) << level;
}

TEST_F(ZombieTest, ASecondLifeReactsToAHitLikeTheFirst) {
    // Enough health to survive the hit of 10, so the trace shows a reaction and not a death.
    zombieTable().zombies[0].health = 1000.0f;
    Build();
    ZombiePool& pool = zombiePool(0);
    ParticlePool& hits = *field.gameplayController->particlePoolsController->zombieHitPool;
    auto trace = [&](ZombieController& z) {
        // Both lives start from the same spot, so their heights can be compared sample by sample.
        z.transform().SetPosition(glm::vec3(0.0f, -6.0f, 0.0f));
        Step();
        auto* effects = z.GetComponent<ZombieEffectsController>();
        const int hitsBefore = hits.OutCount();
        const float start = z.transform().position().y;
        z.healthController->GetDamage(10.0f);
        // Checked before any frame runs, so the flash must start within GetDamage itself.
        EXPECT_EQ(effects->renderer->sharedMaterial(), effects->hitMaterial) << "flash";
        EXPECT_EQ(hits.OutCount(), hitsBefore + 1);
        std::vector<float> ys{start};
        // Eight samples 0.15 s apart cover 1.2 s, long enough for the knock-back, the pause and
        // the first steps after it. Index 2 is 0.3 s after the hit.
        for (int i = 0; i < 8; ++i) {
            Run(0.15f);
            ys.push_back(z.transform().position().y);
        }
        EXPECT_NE(effects->renderer->sharedMaterial(), effects->hitMaterial);
        return ys;
    };
    ZombieController& first = TakeZombie(0, glm::vec3(0.0f));
    const std::vector<float> a = trace(first);
    pool.SendToPool(&first, true);
    ZombieController* second = pool.GetObjectFromPool(glm::vec3(0.0f));
    ASSERT_EQ(second, &first);
    const std::vector<float> b = trace(*second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << i;
    // One knock-back of 0.2 (over by 0.3 s), then it stands until 0.4 s.
    EXPECT_NEAR(a[2], a[0] - 0.2f, 1e-3f);
}

TEST_F(ZombieTest, ASecondHitRestartsThePauseAndLeavesOneWalkCycle) {
    zombieTable().zombies[0].health = 1000.0f;
    Build();
    ZombieController& z = TakeZombie(0, glm::vec3(0.0f, -6.0f, 0.0f));
    Step();
    z.healthController->GetDamage(1.0f);
    Run(0.1f);
    z.healthController->GetDamage(1.0f);
    Run(0.25f);
    const float standing = z.transform().position().y;
    // The first hit's 0.4 s pause would have ended by now, while the second's, begun at 0.1 s,
    // lasts until 0.5 s.
    Run(0.12f);  // 0.47 s after the first hit: the first hit's recovery must not walk
    EXPECT_FLOAT_EQ(z.transform().position().y, standing);
    Run(0.13f);  // recovered from the second hit at 0.5 s
    const float y0 = z.transform().position().y;
    Run(0.45f * 4);
    // One walk cycle climbs four hops, 2 units, in 1.8 s; a second cycle left running beside it
    // would carry the zombie higher.
    EXPECT_NEAR(z.transform().position().y - y0, 2.0f, 0.05f);
}

}  // namespace
