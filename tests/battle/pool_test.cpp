/*
 * Checks the pools that hand out copies of a prefab and take them back: when copies are made, in
 * what order they are reused, and in what state they come out. A pool gets its size, parent and
 * template first, and the next frame makes the pre-fill; ObjectPool instead fills as soon as its
 * construction ends. Takes come from the idle stack, or make a new copy when it is empty. Particle
 * pools differ in that their idle copies stay active and are merely stopped. The tests step a real
 * engine, since starting, contacts and timed returns happen in its frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/generic_pool.h"
#include "battle/object_pool.h"
#include "battle/particle_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"

namespace {

class Token : public engine::Component {
public:
    int takes = 0;
};

class TokenPool : public GenericPool<Token> {};

class PoolTest : public ::testing::Test {
protected:
    // The time scale is shared by the whole program and some tests set it to zero, so it is put
    // back both before and after each test.
    PoolTest() { engine::Time::SetTimeScale(1.0f); }
    ~PoolTest() override { engine::Time::SetTimeScale(1.0f); }

    // The pool comes back without a template. The test sets poolObject, and any other option,
    // before its first Step, because that frame makes the pre-fill.
    template <typename Pool>
    Pool& MakePool(int size) {
        engine::GameObject& go = engine::GameObject::Create("Pool");
        auto& pool = go.AddComponent<Pool>();
        pool.poolSize = size;
        pool.poolParent = &go.transform();
        return pool;
    }

    // The scale given here becomes the copy's own, the one a later take must restore.
    static engine::Prefab<Token> TokenPrefab(glm::vec3 scale = glm::vec3(1.0f)) {
        return [scale](engine::Transform* parent) {
            engine::GameObject& go = engine::GameObject::Create("Token", parent);
            go.transform().SetLocalScale(scale);
            return &go.AddComponent<Token>();
        };
    }

    // A token with a trigger ball: copies made at one spot all touch each other.
    static engine::Prefab<Token> TouchingTokenPrefab() {
        return [](engine::Transform* parent) {
            engine::GameObject& go = engine::GameObject::Create("Token", parent);
            go.AddComponent<engine::SphereCollider>().isTrigger = true;
            return &go.AddComponent<Token>();
        };
    }

    static engine::Prefab<engine::ParticleSystem> ParticlePrefab() {
        return [](engine::Transform* parent) {
            engine::GameObject& go = engine::GameObject::Create("Spark", parent);
            auto& ps = go.AddComponent<engine::ParticleSystem>();
            // With this off, a playing copy can only have been started by the pool.
            ps.playOnAwake = false;
            return &ps;
        };
    }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) runtime.Tick(dt);
    }

    engine::Engine runtime;
};

TEST_F(PoolTest, EmptyPoolOfEitherTypeMakesNothingAheadAndReusesTheFirstCopy) {
    for (PoolType type : {PoolType::Dynamic, PoolType::Static}) {
        TokenPool& pool = MakePool<TokenPool>(0);
        pool.poolType = type;
        pool.poolObject = TokenPrefab();
        Step();
        EXPECT_EQ(pool.Population(), 0);
        // With nothing idle the take makes a copy on the spot, so a size of zero still gives a
        // working pool.
        Token* first = pool.GetObjectFromPool();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(pool.Population(), 1);
        pool.SendToPool(first, true);
        EXPECT_FALSE(first->gameObject().activeSelf());
        EXPECT_EQ(pool.GetObjectFromPool(), first);
        EXPECT_EQ(pool.Population(), 1);
    }
}

TEST_F(PoolTest, PrefillsBeforeTheFirstFrameAndHandsOutLastReturnedFirst) {
    TokenPool& pool = MakePool<TokenPool>(3);
    pool.poolObject = TokenPrefab();
    EXPECT_EQ(pool.Population(), 0);
    Step();
    EXPECT_EQ(pool.Population(), 3);
    EXPECT_EQ(pool.IdleCount(), 3);
    Token* a = pool.GetObjectFromPool();
    Token* b = pool.GetObjectFromPool();
    // The idle copies form a stack: a goes in first and b on top of it, so b comes out first.
    pool.SendToPool(a, false);
    pool.SendToPool(b, false);
    EXPECT_EQ(pool.GetObjectFromPool(), b);
    EXPECT_EQ(pool.GetObjectFromPool(), a);
}

TEST_F(PoolTest, PrefilledCopiesHaveStartedWhenTheyAreParked) {
    TokenPool& warm = MakePool<TokenPool>(2);
    warm.poolObject = TokenPrefab();
    TokenPool& cold = MakePool<TokenPool>(2);
    cold.poolObject = TokenPrefab();
    cold.warmPrefill = false;
    // Enough frames for the warm copies to spend one awake, run their Start and be parked. The
    // cold ones are parked without it.
    Step(3);
    Token* a = warm.GetObjectFromPool();
    Token* b = cold.GetObjectFromPool();
    EXPECT_TRUE(a->HasStarted());
    // No frame has run since the take, so b's Start is still to come. That is the cost a warm
    // pre-fill moves out of play.
    EXPECT_FALSE(b->HasStarted());
    warm.SendToPool(a, false);
    for (engine::Transform* t : warm.poolParent->children())
        EXPECT_FALSE(t->gameObject().activeSelf());
    for (engine::Transform* t : cold.poolParent->children()) {
        // Only b, which is out, may be active in the cold pool.
        EXPECT_EQ(t->gameObject().activeSelf(), &t->gameObject() == &b->gameObject());
    }
}

// A pool of n copies at one spot would make n(n-1)/2 contacts in its warm frame: 4,950 here,
// millions for a crowd's pools. Copies taken from the pool touch as they should, warm or parked.
TEST_F(PoolTest, WarmCopiesMakeNoContactsButTakenOnesDo) {
    TokenPool& pool = MakePool<TokenPool>(100);
    pool.poolObject = TouchingTokenPrefab();
    Step();
    EXPECT_EQ(engine::Physics().contactCount(), 0) << "the warm frame";
    Token* early = pool.GetObjectFromPool();  // taken while still warm
    Token* second = pool.GetObjectFromPool();
    Step();
    // Two copies at one spot make 2 * 1 / 2 = 1 contact. More would mean that some of the other 98
    // had their colliders on while awake.
    EXPECT_EQ(engine::Physics().contactCount(), 1) << "the two taken copies touch";
    // Gives the rest of the pre-fill time to be parked. The two copies taken early must be left
    // active by that.
    Step(2);
    for (engine::Transform* t : pool.poolParent->children()) {
        const bool taken =
            &t->gameObject() == &early->gameObject() || &t->gameObject() == &second->gameObject();
        EXPECT_EQ(t->gameObject().activeSelf(), taken);
        EXPECT_TRUE(t->gameObject().GetComponent<engine::SphereCollider>()->enabled())
            << "parked copies keep their colliders for when they are taken";
    }
    Token* parked = pool.GetObjectFromPool();
    Step();
    // Three copies make 3 * 2 / 2 = 3 contacts, so the parked copy came out with a working
    // collider. Sending it back leaves the one pair.
    EXPECT_EQ(engine::Physics().contactCount(), 3) << "three taken copies at one spot";
    pool.SendToPool(parked, false);
    Step();
    EXPECT_EQ(engine::Physics().contactCount(), 1);
}

TEST_F(PoolTest, PositionTakeOfAFreshAndOfAPooledCopy) {
    TokenPool& pool = MakePool<TokenPool>(0);
    pool.poolObject = TokenPrefab(glm::vec3(2.0f));
    Step();
    Token* fresh = pool.GetObjectFromPool(glm::vec3(1, 2, 3));
    EXPECT_EQ(fresh->transform().position(), glm::vec3(1, 2, 3));
    // Stands for a user that leaves the copy changed. The next take must undo it and give the
    // prefab's 2, not 5.
    fresh->transform().SetLocalScale(glm::vec3(5.0f));
    pool.SendToPool(fresh, false);
    Token* again = pool.GetObjectFromPool(glm::vec3(-4, 0, 0));
    EXPECT_EQ(again, fresh);
    EXPECT_EQ(again->transform().position(), glm::vec3(-4, 0, 0));
    EXPECT_EQ(again->transform().localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(again->gameObject().activeSelf());
}

TEST_F(PoolTest, ACopyIsTakenBackOnlyOncePerTake) {
    TokenPool& pool = MakePool<TokenPool>(1);
    pool.poolObject = TokenPrefab();
    Step();
    Token* t = pool.GetObjectFromPool();
    pool.SendToPool(t, false);
    // The copy is already idle, so the second return must do nothing.
    pool.SendToPool(t, false);
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(pool.GetObjectFromPool(), t);
    // Had it been stacked twice, this take would hand the same copy out again.
    Token* next = pool.GetObjectFromPool();
    EXPECT_NE(next, t);
    // The pool was filled with one copy, which is out, so the second take had to make another.
    EXPECT_EQ(pool.Population(), 2);
}

TEST_F(PoolTest, ParentTakeKeepsTheWorldPositionAndRestoresTheScale) {
    TokenPool& pool = MakePool<TokenPool>(1);
    pool.poolObject = TokenPrefab(glm::vec3(0.5f));
    Step();
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    // The holder is away from the origin so that world and local position differ. The copy stays
    // at world (0, 0, 0), which is x = -10 as seen from the holder.
    holder.transform().SetPosition(glm::vec3(10, 0, 0));
    Token* t = pool.GetObjectFromPool(&holder.transform());
    EXPECT_EQ(t->transform().parent(), &holder.transform());
    EXPECT_EQ(t->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(t->transform().localScale(), glm::vec3(0.5f));
}

TEST_F(PoolTest, ResendReturnsAfterRealTimeEvenWhenGameTimeStands) {
    TokenPool& pool = MakePool<TokenPool>(1);
    pool.poolObject = TokenPrefab();
    Step();
    // With game time stopped, only a timer on real time can bring the copy back.
    engine::Time::SetTimeScale(0.0f);
    Token* t = pool.GetObjectFromPool(0.5f);
    // 25 frames of 1/60 s are 0.42 s, short of the 0.5 s asked for; ten more make 0.58 s, past it.
    Step(25);
    EXPECT_TRUE(t->gameObject().activeSelf());
    Step(10);
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_EQ(pool.IdleCount(), 1);
}

TEST_F(PoolTest, AResendScheduledInAnEarlierLifeDoesNotReturnTheNextOne) {
    TokenPool& pool = MakePool<TokenPool>(1);
    pool.poolObject = TokenPrefab();
    Step();
    Token* t = pool.GetObjectFromPool(0.5f);
    // Sent back by hand before its timer ran out, then taken again at once. The old timer belongs
    // to the life that has ended.
    pool.SendToPool(t, true);
    EXPECT_EQ(pool.GetObjectFromPool(), t);
    // 40 frames are 0.67 s, beyond the 0.5 s of the first take. This take set no timer, so the
    // copy must still be out.
    Step(40);
    EXPECT_TRUE(t->gameObject().activeSelf());
    EXPECT_EQ(pool.OutCount(), 1);
}

TEST_F(PoolTest, ObjectPoolPrefillsWhenCreated) {
    engine::GameObject& go = engine::GameObject::Create("Coins");
    // Size, parent and template are set between the two construction calls, and the four copies
    // are there as soon as the second returns, with no frame run.
    runtime.world().BeginConstruction();
    auto& pool = go.AddComponent<ObjectPool>();
    pool.poolSize = 4;
    pool.poolParent = &go.transform();
    pool.poolObject = [](engine::Transform* parent) {
        return &engine::GameObject::Create("Coin", parent).transform();
    };
    runtime.world().EndConstruction();
    EXPECT_EQ(pool.Population(), 4);
    engine::GameObject* coin = pool.GetObject();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->activeSelf());
    pool.SendToPool(*coin);
    EXPECT_EQ(pool.IdleCount(), 4);
}

TEST_F(PoolTest, ParticleCopiesWaitStoppedButActive) {
    ParticlePool& pool = MakePool<ParticlePool>(2);
    pool.poolObject = ParticlePrefab();
    Step();
    EXPECT_EQ(pool.IdleCount(), 2);
    engine::ParticleSystem* p = pool.GetObjectFromPool();
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_TRUE(p->isPlaying());
    // Returning a particle copy stops it but leaves its object active, where the token pools
    // switch theirs off.
    pool.SendToPool(p, false);
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(PoolTest, DestroyedIdleParticlesAreSkippedAndAFreshOneIsMade) {
    ParticlePool& pool = MakePool<ParticlePool>(2);
    pool.poolObject = ParticlePrefab();
    Step();
    engine::ParticleSystem* a = pool.GetObjectFromPool();
    engine::ParticleSystem* b = pool.GetObjectFromPool();
    pool.SendToPool(a, false);
    pool.SendToPool(b, false);
    // b was returned last and lies on top of the stack, so the next take meets the destroyed copy
    // first and must go on to a.
    engine::Destroy(&b->gameObject());
    Step();
    EXPECT_EQ(pool.GetObjectFromPool(), a);
    // The reference is made while a is alive, because the plain pointer would dangle after the
    // frame that destroys it.
    engine::Ref<engine::ParticleSystem> gone(a);
    engine::Destroy(&a->gameObject());
    Step();
    pool.SendToPool(gone.Get(), true);  // reads null once destroyed: nothing happens
    engine::ParticleSystem* fresh = pool.GetObjectFromPool();
    ASSERT_NE(fresh, nullptr);
    // A copy made on demand comes out as the prefab built it, not playing, whereas one from the
    // idle stack was started by its take.
    EXPECT_FALSE(fresh->isPlaying());
    EXPECT_EQ(pool.IdleCount(), 0);
}

TEST_F(PoolTest, PlayParticleScalesForOneShowingAndComesBackReset) {
    ParticlePool& pool = MakePool<ParticlePool>(1);
    pool.poolObject = ParticlePrefab();
    Step();
    // The quaternion takes w first, so this is no rotation. The scale of 2 holds for this one
    // showing.
    engine::ParticleSystem* p = pool.PlayParticle(glm::vec3(3, 4, 0), glm::quat(1, 0, 0, 0), 2.0f);
    EXPECT_EQ(p->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(p->transform().position(), glm::vec3(3, 4, 0));
    EXPECT_TRUE(p->isPlaying());
    engine::Time::SetTimeScale(0.0f);
    // 239 frames are 3.98 s and the next two reach 4.02 s, so the copy returns after about 4 s.
    // Game time is stopped, so real time is what counts.
    Step(239);
    EXPECT_EQ(pool.IdleCount(), 0);
    Step(2);
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(p->transform().localPosition(), glm::vec3(0.0f));
    engine::ParticleSystem* again = pool.GetObjectFromPool();
    EXPECT_EQ(again, p);
    EXPECT_EQ(again->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
