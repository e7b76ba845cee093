/*
 * Fires pooled bullets across a built battlefield and checks how their flight ends: by age, by a
 * hit, or not at all when the thing in the way is on another layer. Bullets come from the pool of
 * their gun level, fly while frames are stepped, and go back to that pool when done, leaving a
 * burst from the impact pool of the same level. Pool counts before and after show what was taken
 * and returned. The last test follows a gold label through its pop, its settling and its return.
 * Tables must be changed before Build, and the pools used after it.
 */
#include "battle/bullet_controller.h"

#include <gtest/gtest.h>

#include "battle/floating_text.h"
#include "battle/health_controller.h"
#include "battle/hit_text_pool.h"
#include "engine/physics/sphere_collider.h"
#include "tests/battle/battle_fixture.h"

namespace {

// The helpers reach the pools through the gameplay controller, so a test calls Build before using
// them.
class BulletTest : public battle_test::BattleFixture {
protected:
    BulletPool& bulletPool(int level) {
        return *field.gameplayController->bulletPoolsController->GetPool(level);
    }
    ParticlePool& impactPool(int level) {
        return *field.gameplayController->particlePoolsController
                    ->bulletExplosionPools[static_cast<size_t>(level)];
    }

    // Takes an idle bullet of the level and shoots it at the zombie layer with damage 10 and speed
    // 6. The tests below rely on both numbers.
    BulletController& Fire(int level, glm::vec3 from, glm::vec3 direction) {
        BulletController* b = bulletPool(level).GetObjectFromPool();
        b->Shoot(from, direction, engine::LayerMask::Of(battlefield::kZombieLayer), 10.0f, 6.0f,
                 level);
        return *b;
    }
};

TEST_F(BulletTest, ABulletThatMeetsNothingReturnsJustAfterThreeSecondsStopped) {
    Build();
    BulletPool& pool = bulletPool(0);
    const int idle = pool.IdleCount();
    BulletController& b = Fire(0, glm::vec3(20.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.rigidbody->velocity, glm::vec3(6.0f, 0.0f, 0.0f));
    // A quarter second is exact in binary floating point, so twelve steps add up to 3 s with no
    // rounding and the limit itself can be tested. The thirteenth step makes it 3.25 s.
    const float dt = 0.25f;
    Step(12, dt);  // exactly 3 s: not more than the life yet
    EXPECT_TRUE(b.isShot());
    Step(1, dt);
    EXPECT_FALSE(b.isShot());
    EXPECT_EQ(b.rigidbody->velocity, glm::vec3(0.0f));
    EXPECT_FALSE(b.collider->enabled());
    EXPECT_EQ(pool.IdleCount(), idle);
}

TEST_F(BulletTest, OtherLayersAreFlownThrough) {
    Build();
    // The crate has a trigger ball and health like a real target; it differs in its layer, which
    // is left at the default. In 0.5 s the bullet covers 3 units, from x = 20 to 23, right through
    // the crate at 21.
    engine::GameObject& wall = engine::GameObject::Create("Crate");
    auto& c = wall.AddComponent<engine::SphereCollider>();
    c.isTrigger = true;
    wall.transform().SetPosition(glm::vec3(21.0f, 0.0f, 0.0f));
    auto& health = wall.AddComponent<HealthController>();
    health.SetHealth(50.0f);
    BulletController& b = Fire(0, glm::vec3(20.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    Run(0.5f);
    EXPECT_TRUE(b.isShot());
    EXPECT_FLOAT_EQ(health.health(), 50.0f);
}

TEST_F(BulletTest, AKillingBulletStillBurstsAtItsOwnPositionAndLeaves) {
    // Less than the bullet's damage of 10, so one hit kills. It is set before Build so that the
    // zombies are made with it.
    zombieTable().zombies[0].health = 5.0f;
    Build();
    ZombieController& z = TakeZombie(0, glm::vec3(22.0f, 0.0f, 0.0f));
    // Keeps the zombie at x = 22. The bullet needs at most 2 / 6 = 0.33 s to get there, well
    // inside the 0.6 s run.
    z.StopWalking();
    const int impactsBefore = impactPool(3).OutCount();
    BulletController& b = Fire(3, glm::vec3(20.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    Run(0.6f);
    EXPECT_TRUE(z.healthController->IsDead());
    EXPECT_FALSE(b.isShot());
    // The burst must come from the pool of the bullet's own level, 3, and pool 0 must stay
    // untouched.
    EXPECT_EQ(impactPool(3).OutCount(), impactsBefore + 1);
    EXPECT_EQ(impactPool(0).OutCount(), 0);
}

TEST_F(BulletTest, OneImpactPoolPerGunLevel) {
    Build();
    EXPECT_EQ(field.gameplayController->particlePoolsController->bulletExplosionPools.size(),
              turretTable().gunTurrets.size());
    EXPECT_EQ(field.gameplayController->bulletPoolsController->pools.size(),
              turretTable().gunTurrets.size());
}

TEST_F(BulletTest, AnotherBulletTwoTouchesDamageOnce) {
    Build();
    auto target = [](glm::vec3 at) -> HealthController& {
        engine::GameObject& go = engine::GameObject::Create("Target");
        go.SetLayer(battlefield::kZombieLayer);
        go.AddComponent<engine::SphereCollider>().isTrigger = true;
        go.transform().SetPosition(at);
        auto& h = go.AddComponent<HealthController>();
        h.SetHealth(100.0f);
        return h;
    };
    // The two targets mirror each other about the line of flight, so the bullet reaches both at
    // the same moment.
    HealthController& a = target(glm::vec3(21.0f, 0.2f, 0.0f));
    HealthController& b = target(glm::vec3(21.0f, -0.2f, 0.0f));
    Fire(0, glm::vec3(20.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    Run(0.5f);
    // Which of the two is hit is left open, so the sum is checked: 200 less a single 10. Damage to
    // both would give 180.
    EXPECT_FLOAT_EQ(a.health() + b.health(), 190.0f);
}

TEST_F(BulletTest, GoldLabelPopsUpSettlesAndGoes) {
    Build();
    HitTextPool& labels = *field.gameplayController->hitTextPool;
    const int idle = labels.IdleCount();
    labels.PlayTextSimple(glm::vec3(1.0f, 2.0f, 0.0f), 2.0f);
    ASSERT_EQ(labels.OutCount(), 1);
    FloatingText* label = nullptr;
    // Idle labels hang under the same parent but are inactive, so the active one is the label just
    // shown.
    for (engine::Transform* t : labels.poolParent->children()) {
        auto* text = t->gameObject().GetComponent<FloatingText>();
        if (text && t->gameObject().activeSelf()) label = text;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, field.gameplayController->hitTextPool->FormatValue(2.0f));
    EXPECT_EQ(label->text, "$2");
    EXPECT_EQ(label->worldAnchor, glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 0.4f);
    // At 0.25 s the label is at its highest and at full size, up from a scale of 0.4. At 0.45 s it
    // has sunk a little, and by 0.55 s it is back in the pool.
    Run(0.25f);
    EXPECT_NEAR(label->offset.y, 30.0f, 0.01f);
    EXPECT_NEAR(label->transform().localScale().x, 1.0f, 0.01f);
    Run(0.2f);
    EXPECT_LT(label->offset.y, 30.0f);
    EXPECT_GT(label->offset.y, 20.0f);
    Run(0.1f);
    EXPECT_EQ(labels.IdleCount(), idle);
}

}  // namespace
