/*
 * Steps particle systems by hand with Simulate and checks how many particles live and whether the
 * system still plays. The fixture sets up a one-shot effect: 12 particles at time 0, each living
 * half a second, in a cycle of 1 s. Play starts the clock, Simulate emits and ages particles, and
 * Stop ends emission but leaves living particles to finish. Single tests change the fields before
 * or during play.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() {
        // Built inside construction so that the fields are set before Awake, as a template would.
        world.BeginConstruction();
        ps = &GameObject::Create("impact").AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->duration = 1.0f;
        ps->emissionRate = 0.0f;
        ps->bursts = {{0.0f, 12}};
        // Equal limits take chance out of the lifetime, so the moment of death is exact.
        ps->startLifetimeMin = ps->startLifetimeMax = 0.5f;
        ps->maxParticles = 20;
        world.EndConstruction();
    }
    World world;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, PlayEmitsStopLetsParticlesFinish) {
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // Stopped is not the same as finished: the 12 particles are still there.
    EXPECT_TRUE(ps->IsAlive());
    // They are now 0.4 s old, under their 0.5 s; the next step takes them to 0.6 s.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Simulate(0.2f);  // past their half-second life
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, AOneShotEndsByItselfAndPlaysAgainFromItsStart) {
    ps->Play();
    // 2 s in all, longer than the 1 s cycle plus the 0.5 s life of a late particle.
    for (int i = 0; i < 20; ++i) ps->Simulate(0.1f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();  // a pooled effect is used again
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Play();  // playing already: no restart, no second burst
    ps->Simulate(0.01f);
    // A second burst would have pushed the count up to the cap of 20.
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleTest, StopAndClearEmptiesAndTheBufferCapsTheCount) {
    ps->bursts = {{0.0f, 50}};
    ps->Play();
    ps->Simulate(0.01f);
    // The burst asks for 50, and what does not fit under maxParticles is dropped.
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, RateEmitsOverTimeAndLoopsRepeatBursts) {
    ps->bursts.clear();
    ps->emissionRate = 10.0f;
    ps->looping = true;
    // Long lives and a higher cap keep particles from dying or being refused, so the count is the
    // total emitted.
    ps->startLifetimeMin = ps->startLifetimeMax = 100.0f;
    ps->maxParticles = 100;
    ps->Play();
    for (int i = 0; i < 25; ++i) ps->Simulate(0.1f);
    // 2.5 s at 10 a second gives 25, with one to spare for rounding in the summed steps.
    EXPECT_NEAR(ps->particleCount(), 25, 1);
    EXPECT_TRUE(ps->isPlaying());
    ps->emissionRate = 0.0f;
    ps->bursts = {{0.5f, 3}};
    const int before = ps->particleCount();
    for (int i = 0; i < 20; ++i) ps->Simulate(0.1f);  // two more cycles
    // 2 s covers two 1 s cycles, so the burst of 3 fires twice. The rate is 0 by now and adds
    // nothing.
    EXPECT_EQ(ps->particleCount(), before + 6);
}

TEST_F(ParticleTest, PlayAndStopReachTheSystemsBelow) {
    world.BeginConstruction();
    auto& child = GameObject::Create("sparks", &ps->transform()).AddComponent<ParticleSystem>();
    // Otherwise the child could start by itself and hide whether Play reached it.
    child.playOnAwake = false;
    world.EndConstruction();
    ps->Play();
    EXPECT_TRUE(child.isPlaying());
    ps->Stop();
    EXPECT_FALSE(child.isPlaying());
    // False keeps the call to this one system, so the child stays stopped.
    ps->Play(false);
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    world.BeginConstruction();
    auto& twin = GameObject::Create("twin").AddComponent<ParticleSystem>();
    twin.playOnAwake = false;
    twin.bursts = ps->bursts;
    world.EndConstruction();
    // Seeds are set before Play, so both systems draw the same numbers from their first particle
    // on.
    ps->randomSeed = twin.randomSeed = 1234;
    ps->Play();
    twin.Play();
    ps->Simulate(0.05f);
    twin.Simulate(0.05f);
    // Ends the test on a mismatch, since the loop uses one count to index both lists.
    ASSERT_EQ(ps->particleCount(), twin.particleCount());
    for (int i = 0; i < ps->particleCount(); ++i) {
        EXPECT_EQ(ps->particles()[static_cast<size_t>(i)].velocity,
                  twin.particles()[static_cast<size_t>(i)].velocity);
    }
}

}  // namespace
}  // namespace engine
