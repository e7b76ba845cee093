/*
 * Checks what damage does to health and which events it raises, using a log that the three
 * subscriptions write in order of arrival. GetDamage returns whether the owner is dead after the
 * hit, and a dead owner takes no more until SetHealth starts a new life.
 */
#include "battle/health_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

class HealthTest : public ::testing::Test {
protected:
    HealthTest() {
        health = &engine::GameObject::Create("Zombie").AddComponent<HealthController>();
        // Subscribed before SetHealth, yet the first test finds only its own hit in the log:
        // SetHealth raises none of these events.
        health->OnHealthChanged.Subscribe([this] { log.push_back("changed"); });
        health->OnGetDamage.Subscribe([this] { log.push_back("hit"); });
        health->OnDeath.Subscribe([this] { log.push_back("death"); });
        health->SetHealth(30.0f);
    }

    // As a member it exists before the constructor body runs, which creates a game object.
    engine::World world;
    HealthController* health = nullptr;
    std::vector<std::string> log;
};

TEST_F(HealthTest, AHitThatLeavesHealthReportsAliveAndRaisesGetDamage) {
    EXPECT_FALSE(health->GetDamage(10.0f));
    EXPECT_FLOAT_EQ(health->health(), 20.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"changed", "hit"}));
    EXPECT_FALSE(health->IsDead());
}

TEST_F(HealthTest, DamageExactlyToZeroKillsWithoutAGetDamageEvent) {
    EXPECT_TRUE(health->GetDamage(30.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"changed", "death"}));
    EXPECT_TRUE(health->IsDead());
    EXPECT_FALSE(health->canGetDamage());
}

TEST_F(HealthTest, ADeadOwnerReportsDeadAndChangesNothing) {
    health->GetDamage(100.0f);
    log.clear();
    EXPECT_TRUE(health->GetDamage(5.0f));
    EXPECT_TRUE(log.empty());
    // 30 - 100 = -70: health is not held at zero, and the second hit does not take it to -75.
    EXPECT_FLOAT_EQ(health->health(), -70.0f);
}

TEST_F(HealthTest, SetHealthStartsANewLifeAndResetReturnsToIt) {
    health->GetDamage(100.0f);
    health->SetHealth(50.0f);
    EXPECT_FALSE(health->IsDead());
    EXPECT_FALSE(health->GetDamage(20.0f));
    log.clear();
    health->ResetHealth();
    // Reset goes back to the 50 last set, not to the 30 of the first life.
    EXPECT_FLOAT_EQ(health->health(), 50.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"changed"}));
}

}  // namespace
