/*
 * Checks the warmer that spreads the pre-fill of several pools over many frames. Pools that name a
 * warmer are filled in the order they came, with at most its budget of copies made in a frame, and
 * one slice may span several pools. The copies of a slice stay awake for a frame to run their
 * Start, with colliders off, and are then parked. A pool can be used before it is full: takes get
 * warm copies or make new ones, and those count towards its size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "battle/generic_pool.h"
#include "battle/pool_warmer.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"

namespace {

class Token : public engine::Component {};

class TokenPool : public GenericPool<Token> {};

class PoolWarmerTest : public ::testing::Test {
protected:
    // The budget is passed on unchanged, so a test can also give zero.
    PoolWarmer& MakeWarmer(int budget) {
        auto& warmer = engine::GameObject::Create("Warmer").AddComponent<PoolWarmer>();
        warmer.copiesPerFrame = budget;
        return warmer;
    }

    // Copies of a pool all stand at one spot; with a ball each, any two awake ones touch.
    TokenPool& MakePool(int size, PoolWarmer& warmer, bool touching = false) {
        engine::GameObject& go = engine::GameObject::Create("Pool");
        auto& pool = go.AddComponent<TokenPool>();
        pool.poolSize = size;
        pool.poolParent = &go.transform();
        // Leaves the filling to the warmer, whose budget is shared by the pools that point to it.
        pool.warmer = &warmer;
        pool.poolObject = [touching](engine::Transform* parent) {
            engine::GameObject& copy = engine::GameObject::Create("Token", parent);
            if (touching) copy.AddComponent<engine::SphereCollider>().isTrigger = true;
            return &copy.AddComponent<Token>();
        };
        return pool;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Tick(1.0f / 60.0f);
    }

    static int Made(const std::vector<TokenPool*>& pools) {
        int made = 0;
        for (const TokenPool* pool : pools) made += pool->Population();
        return made;
    }

    engine::Engine runtime;
};

TEST_F(PoolWarmerTest, NoFrameMakesMoreThanTheBudgetAndPoolsFillInTheOrderTheyCame) {
    struct Case {
        int budget;
        std::vector<int> sizes;
    };
    // With a budget of 4 and sizes 5, 0, 12, 3 the first frame makes 4 for the first pool. The
    // second makes its last one and 3 for the third pool, passing the empty one. Two more frames
    // bring that pool to 11, and the fifth makes its last copy and the 3 of the fourth pool.
    const Case cases[] = {
        {1, {3, 2}},     {4, {5, 0, 12, 3}}, {7, {7, 7}},
        {100, {40, 25}}, {0, {2, 1}},  // a budget of nothing still makes one copy a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget);
        PoolWarmer& warmer = MakeWarmer(c.budget);
        std::vector<TokenPool*> pools;
        int total = 0;
        for (int size : c.sizes) {
            pools.push_back(&MakePool(size, warmer));
            total += size;
        }
        const int perFrame = std::max(c.budget, 1);
        int frames = 0;
        // The frame limit keeps a warmer that makes no progress from hanging the test.
        while (Made(pools) < total && frames < 1000) {
            const int before = Made(pools);
            Step();
            ++frames;
            const int made = Made(pools) - before;
            // A full slice while enough is left, otherwise just the remainder: 65 copies with a
            // budget of 100 are made in one frame.
            EXPECT_EQ(made, std::min(perFrame, total - before)) << "frame " << frames;
            EXPECT_EQ(warmer.LastSlice(), made);
            // A pool gets copies only once every pool before it has its whole pre-fill.
            bool earlierShort = false;
            // Once a pool short of its size is met, those after it must still be empty.
            for (const TokenPool* pool : pools) {
                if (earlierShort) {
                    EXPECT_EQ(pool->Population(), 0);
                }
                if (pool->Population() < pool->poolSize) earlierShort = true;
            }
        }
        // Division rounded up: 20 copies at 4 a frame take (20 + 3) / 4 = 5 frames.
        EXPECT_EQ(frames, (total + perFrame - 1) / perFrame);
        EXPECT_TRUE(warmer.IsDone());
        // The last slice still needs a frame awake before it is parked, and these frames must make
        // no further copies.
        Step(3);
        EXPECT_EQ(warmer.LastSlice(), 0);
        for (const TokenPool* pool : pools) {
            EXPECT_EQ(pool->Population(), pool->poolSize);
            EXPECT_EQ(pool->IdleCount(), pool->poolSize);
            for (const engine::Transform* t : pool->poolParent->children()) {
                EXPECT_FALSE(t->gameObject().activeSelf()) << "parked once its slice has started";
                EXPECT_TRUE(t->gameObject().GetComponent<Token>()->HasStarted());
            }
        }
    }
}

TEST_F(PoolWarmerTest, ABattleThatStartsEarlyGetsEveryCopyAndThePreFillMakesOnlyTheRest) {
    PoolWarmer& warmer = MakeWarmer(2);
    TokenPool& pool = MakePool(10, warmer);
    Step();
    ASSERT_EQ(pool.Population(), 2);
    std::set<Token*> taken;
    for (int i = 0; i < 6; ++i) {
        Token* copy = pool.GetObjectFromPool();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->gameObject().activeSelf());
        taken.insert(copy);
    }
    // A set drops repeats, so six entries mean that no copy was handed out twice.
    EXPECT_EQ(taken.size(), 6u);
    EXPECT_EQ(pool.Population(), 6) << "two warmed, four made on demand";
    // Two frames of two copies take the pool from 6 to 10. Had the four made on demand not
    // counted, the pre-fill would go on past 10.
    Step(2);
    EXPECT_EQ(pool.Population(), 10);
    EXPECT_TRUE(warmer.IsDone());
    Step(3);
    EXPECT_EQ(pool.Population(), 10) << "the copies made on demand count towards the pre-fill";
    for (Token* copy : taken) {
        EXPECT_TRUE(copy->gameObject().activeSelf()) << "taken copies are never parked";
        pool.SendToPool(copy, false);
    }
    // The six returned copies join the four that the pre-fill made and parked.
    EXPECT_EQ(pool.IdleCount(), 10);
    EXPECT_EQ(pool.OutCount(), 0);
}

TEST_F(PoolWarmerTest, APoolAskedForMoreThanItsPreFillGrows) {
    PoolWarmer& warmer = MakeWarmer(8);
    TokenPool& pool = MakePool(3, warmer);
    Step(3);
    ASSERT_TRUE(warmer.IsDone());
    std::set<Token*> taken;
    for (int i = 0; i < 5; ++i) taken.insert(pool.GetObjectFromPool());
    // A failed take would sit in the set as null and pass for a copy, so it is taken out before
    // counting.
    taken.erase(nullptr);
    EXPECT_EQ(taken.size(), 5u);
    EXPECT_EQ(pool.Population(), 5);
    EXPECT_EQ(pool.PeakOut(), 5);
    Step(2);
    // Growing past the pre-fill gives the warmer no new work: the pool keeps its 3 warmed and 2
    // added copies.
    EXPECT_EQ(warmer.LastSlice(), 0);
    EXPECT_EQ(pool.Population(), 5);
}

// Each slice spends its frame awake at the pool's spot with its colliders off, and gets them back
// when it is parked: the slice after it, still awake, must not get them back with it.
TEST_F(PoolWarmerTest, SlicesMakeNoContactsAndACopyTakenWarmPlaysOn) {
    PoolWarmer& warmer = MakeWarmer(10);
    TokenPool& pool = MakePool(40, warmer, true);
    Step();
    Token* early = pool.GetObjectFromPool();  // taken in its warm frame
    ASSERT_NE(early, nullptr);
    // 40 copies at 10 a frame need four frames, one of which has run; the others let the last
    // slice be parked as well. The early copy has its collider on throughout, so a warm neighbour
    // that got its own back too soon would show as a contact.
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        EXPECT_EQ(engine::Physics().contactCount(), 0) << "frame " << frame + 2;
    }
    ASSERT_TRUE(warmer.IsDone());
    EXPECT_TRUE(early->gameObject().activeSelf());
    EXPECT_TRUE(early->gameObject().GetComponent<engine::SphereCollider>()->enabled());
    for (const engine::Transform* t : pool.poolParent->children()) {
        EXPECT_TRUE(t->gameObject().GetComponent<engine::SphereCollider>()->enabled());
        // Parking must pass over the copy that was taken, even though it belonged to the slice
        // being parked.
        EXPECT_EQ(t->gameObject().activeSelf(), &t->gameObject() == &early->gameObject());
    }
    Token* second = pool.GetObjectFromPool();
    ASSERT_NE(second, nullptr);
    Step();
    EXPECT_EQ(engine::Physics().contactCount(), 1) << "two taken copies at one spot touch";
}

TEST_F(PoolWarmerTest, ATemplateThatMakesNothingEndsItsPreFillAndTheNextPoolStillFills) {
    PoolWarmer& warmer = MakeWarmer(4);
    TokenPool& broken = MakePool(6, warmer);
    // Replaces the template before the first frame, so this pool never makes a copy.
    broken.poolObject = [](engine::Transform*) -> Token* { return nullptr; };
    TokenPool& next = MakePool(5, warmer);
    Step(3);
    EXPECT_TRUE(warmer.IsDone());
    EXPECT_EQ(broken.Population(), 0);
    // The pool gives up its remaining pre-fill although it has none of its six copies. Pools are
    // filled in order, so waiting for it would hold back the next one for good.
    EXPECT_EQ(broken.WarmLeft(), 0);
    EXPECT_EQ(next.Population(), 5);
    // A take from such a pool gives null, so its user has to expect that.
    EXPECT_EQ(broken.GetObjectFromPool(), nullptr);
}

}  // namespace
