/*
 * Drives a PlayerController through fixed 1/60 s frames of a real engine and checks where it
 * stands on two roads. Make builds the scene and ticks once; a test then raises gameplay events
 * and advances time with Frames. The fixture's swipe value is the shared input, which the
 * controller reads through a callback.
 */
#include "runner/player_controller.h"

#include <gtest/gtest.h>

#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Two straight roads of 10 m along +Z, end to end, and a runner on them.
class RunnerTest : public ::testing::Test {
protected:
    PlayerController& Make(float startDistance, float moveSpeed) {
        engine.world().BeginConstruction();
        // The second road starts at z = 10, where the first ends, so distance along the pair
        // equals world z.
        for (float z : {0.0f, 10.0f}) {
            auto& path = engine::GameObject::Create("Road").AddComponent<engine::SplinePath>();
            path.points = {{0, 0, z}, {0, 0, z + 5}, {0, 0, z + 10}};
            path.Rebuild();
            roads.emplace_back(&path);
        }
        engine::GameObject& root = engine::GameObject::Create("Runner");
        auto& r = root.AddComponent<PlayerController>();
        r.player = &engine::GameObject::Create("Body", &root.transform()).transform();
        r.tracker = &engine::GameObject::Create("Tracker", &root.transform()).transform();
        r.tracker2 = &engine::GameObject::Create("Tracker2", &root.transform()).transform();
        r.startDistance = startDistance;
        r.moveSpeed = moveSpeed;
        r.splineList = roads;
        // Reads the fixture's swipe at the time of the call, so a test can change the input
        // between frames without rebuilding the runner.
        r.pointerDeltaInches = [this] { return glm::vec2(swipe, 0.0f); };
        engine.world().EndConstruction();
        engine.Tick(kDt);  // its first frame: standing, not yet running
        return r;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }

    engine::Engine engine{{5}};
    // Declared after engine, so these references are destroyed before the engine is.
    std::vector<engine::Ref<engine::SplinePath>> roads;
    float swipe = 0.0f;
};

TEST_F(RunnerTest, StandsStartDistanceAlongTheFirstRoadUntilTheBattleStarts) {
    PlayerController& r = Make(3.0f, 4.0f);
    Frames(30);
    // Had it been running, 30 frames at 4 m/s would have moved it 2 m.
    EXPECT_NEAR(r.transform().position().z, 3.0f, 1e-3f);
    EXPECT_NEAR(r.transform().forward().z, 1.0f, 1e-4f);
    EXPECT_FALSE(r.isActive);
    Game::EventManager::OnGameplayStarted();
    Frames(60);
    // The tolerance is a little wider than one frame's step, 4/60 = 0.067 m.
    EXPECT_NEAR(r.transform().position().z, 3.0f + 4.0f, 0.1f) << "a second at 4 m/s";
}

TEST_F(RunnerTest, OvershootIsCarriedOntoTheNextRoad) {
    // 9.5 m along the first road, one metre a frame: half a metre past its end.
    PlayerController& r = Make(9.5f, 60.0f);
    Game::EventManager::OnGameplayStarted();
    Frames(1);
    EXPECT_EQ(r.splineIndex(), 1);
    // Travel is counted on the current road, not over the whole run: 9.5 + 1 - 10 = 0.5, while
    // world z is 10.5.
    EXPECT_NEAR(r.totalTravel(), 0.5f, 1e-3f);
    EXPECT_NEAR(r.transform().position().z, 10.5f, 1e-3f);
}

TEST_F(RunnerTest, StopsOnTheLastRoadAtTheFrameWhoseStepWouldPassItsEnd) {
    PlayerController& r = Make(9.5f, 60.0f);
    Game::EventManager::OnGameplayStarted();
    Frames(10);  // 19.5 m: the next step would pass the end at 20 m
    EXPECT_NEAR(r.transform().position().z, 19.5f, 1e-3f);
    // Reaching 19.5 m does not finish the road; the flag is set by the later frame that has no
    // room for its 1 m step.
    EXPECT_FALSE(r.isRoadFinished());
    Frames(5);
    EXPECT_TRUE(r.isRoadFinished());
    EXPECT_NEAR(r.transform().position().z, 19.5f, 1e-3f) << "not placed on the end point";
}

TEST_F(RunnerTest, SwipesAreClampedAndTheTiltRelaxes) {
    PlayerController& r = Make(3.0f, 1.0f);
    Game::EventManager::OnGameplayStarted();
    // The second pass starts from the offset the first one left, so the swipe must cross from +3
    // to -3. Both passes take 280 frames, about 4.7 m at 1 m/s, which keeps the runner on the
    // first road.
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        swipe = direction * 2.0f;  // inches a frame: far past the limits
        float widestTilt = 0.0f;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            // Sampled after each frame, since the last frame alone could miss an earlier peak.
            widestTilt = std::max(widestTilt, std::abs(r.rotation()));
            EXPECT_LE(std::abs(r.offset()), 3.0f);
        }
        // Exact equality holds because a clamped offset is the limit itself.
        EXPECT_EQ(r.offset(), 3.0f * direction);
        EXPECT_GT(widestTilt, 20.0f);
        EXPECT_LE(widestTilt, 30.0f);
        swipe = 0.0f;
        Frames(120);
        EXPECT_LT(std::abs(r.rotation()), 0.01f) << "relaxes once the swipe stops";
        EXPECT_NEAR(r.currentOffset(), 3.0f * direction, 1e-3f) << "the offset stays";
        EXPECT_NEAR(r.player->localPosition().x, 3.0f * direction, 1e-3f);
        EXPECT_NEAR(r.tracker2->localPosition().x, 3.0f * direction, 1e-3f);
        EXPECT_NEAR(r.tracker->localPosition().x, 1.5f * direction, 1e-3f) << "half the offset";
    }
}

TEST_F(RunnerTest, StopsWhenTheBattleFinishes) {
    PlayerController& r = Make(3.0f, 4.0f);
    Game::EventManager::OnGameplayStarted();
    Frames(10);
    Game::EventManager::OnGameplayFinished(false);
    const float z = r.transform().position().z;
    Frames(30);
    EXPECT_FALSE(r.isActive);
    // z was read after the finish event, so equality means that not one more step was taken.
    EXPECT_EQ(r.transform().position().z, z);
}

TEST_F(RunnerTest, SpeedMultiplierScalesTheRun) {
    PlayerController& r = Make(0.0f, 6.0f);
    r.SetSpeedMultiplier(0.5f);
    Game::EventManager::OnGameplayStarted();
    Frames(60);
    // 6 m/s times 0.5 for one second is 3 m. The multiplier is set before the start event, so it
    // must survive the start.
    EXPECT_NEAR(r.transform().position().z, 3.0f, 0.06f);
}

TEST_F(RunnerTest, WithoutRoadsItStandsStillInsteadOfCrashing) {
    // Built by hand because Make always supplies roads; player and the trackers stay unset here
    // too.
    engine.world().BeginConstruction();
    auto& r = engine::GameObject::Create("Runner").AddComponent<PlayerController>();
    r.pointerDeltaInches = [] { return glm::vec2(1.0f, 0.0f); };
    engine.world().EndConstruction();
    Frames(1);
    Game::EventManager::OnGameplayStarted();
    Frames(5);
    // An empty road list counts as finished once the run has started.
    EXPECT_TRUE(r.isRoadFinished());
    EXPECT_EQ(r.transform().position(), glm::vec3(0.0f));
}

}  // namespace
