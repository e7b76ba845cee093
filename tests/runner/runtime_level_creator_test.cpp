/*
 * Checks how a level description, a number plus a comma-separated list of stage ids, becomes a
 * chain of road pieces with a finish at the end. Ids are looked up in a JSON stage table that
 * gives a template name, and the template is then built under the level's transform. The tests
 * follow that path from id parsing through table errors to the joints between pieces, reading the
 * results from the level's children and its spline list. Two tests stand apart: one measures the
 * templates' road width against the player's steering limits, the other pins the sign of the angle
 * helper.
 */
#include "runner/runtime_level_creator.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "runner/player_controller.h"
#include "runner/stage_library.h"
#include "tests/runner/log_capture.h"

namespace {

// Holds two deliberate oddities: id 5 appears twice, and id 7 names a template that does not
// exist.
constexpr const char* kStages = R"({"stageInfos": [
    {"id": "1", "name": "Straight"}, {"id": "3", "name": "CurveRight"},
    {"id": "5", "name": "Ramp"}, {"id": "5", "name": "Straight"},
    {"id": "7", "name": "NoSuchTemplate"}]})";

class CreatorTest : public ::testing::Test {
protected:
    RuntimeLevelCreator& Make(const char* stages = kStages) {
        // The table and the finish factory are assigned inside the construction bracket, so the
        // component has both when the bracket closes. The tests expect table errors to be logged
        // by the time Make returns.
        engine.world().BeginConstruction();
        auto& c = engine::GameObject::Create("Creator").AddComponent<RuntimeLevelCreator>();
        c.stagesInfo = stages;
        c.finishPrefab = [](engine::Transform* parent) {
            return &engine::GameObject::Create("Finish", parent).AddComponent<FinishController>();
        };
        engine.world().EndConstruction();
        return c;
    }

    engine::Engine engine{{3}};
};

TEST(StageIds, EntriesAreTrimmedAndCutAtTheUnderscore) {
    // The cut is at the first underscore: "3_10_4" gives "3", not "3_10". Blanks around an entry
    // go too, so " 5_2" gives "5".
    EXPECT_EQ(StageIdsOf({1, " 5_2, 1 ,3_10_4", false}), (std::vector<std::string>{"5", "1", "3"}));
}

TEST_F(CreatorTest, DuplicatedStageIdIsLoggedAndTheFirstWins) {
    // Capture starts before Make, because the duplicate is reported while the creator is set up.
    LogCapture log;
    RuntimeLevelCreator& c = Make();
    EXPECT_TRUE(log.Has("Duplicated stage id: 5"));
    EXPECT_EQ(c.stageIdTable().at("5"), "Ramp");
}

TEST_F(CreatorTest, UnderscoreEntryUsesTheStageIdBeforeIt) {
    RuntimeLevelCreator& c = Make();
    LevelManager* level = c.CreateLevel({4, "5_2", false});
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject().name(), "Level 4");
    ASSERT_EQ(level->transform().childCount(), 2) << "the ramp and the finish";
    EXPECT_EQ(level->transform().GetChild(0)->gameObject().name(), "Ramp");
}

TEST_F(CreatorTest, OneStageLevelPutsTheFinishOnItsLastControlPointFacingAlong) {
    RuntimeLevelCreator& c = Make();
    LevelManager* level = c.CreateLevel({1, "3", false});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->finishController);
    // The list has one entry per piece, the finish included, so a single stage gives two.
    ASSERT_EQ(level->splineList.size(), 2u);
    const engine::SplinePath* road = level->splineList[0].Get();
    ASSERT_NE(road, nullptr);
    EXPECT_FALSE(level->splineList[1]) << "the finish carries no spline";
    const glm::vec3 end(road->spline().points().back());
    EXPECT_LT(glm::length(level->finishController->transform().position() - end), 1e-4f);
    const glm::vec3 along(road->Evaluate(1.0).forward);
    EXPECT_NEAR(glm::dot(level->finishController->transform().forward(), along), 1.0f, 1e-4f);
}

TEST_F(CreatorTest, EachStageStartsWhereTheLastEndsHeadingTheSameWay) {
    RuntimeLevelCreator& c = Make();
    LevelManager* level = c.CreateLevel({2, "3, 3, 1", false});
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->splineList.size(), 4u);
    // Three stages and the finish make four entries. Stopping at 3 checks the joints 0-1 and 1-2
    // and never touches the finish's empty entry.
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::SplinePath* last = level->splineList[i - 1].Get();
        const engine::SplinePath* next = level->splineList[i].Get();
        EXPECT_LT(glm::length(next->EvaluatePosition(0.0) - last->EvaluatePosition(1.0)), 1e-3f);
        EXPECT_NEAR(glm::dot(next->Evaluate(0.0).forward, last->Evaluate(1.0).forward), 1.0, 1e-5);
    }
    // After two right curves the straight runs turned by twice one curve's turn.
    const engine::SplinePath* curve = level->splineList[0].Get();
    // Measured from the curve itself, so the test keeps working if the curve's shape changes, as
    // long as it turns right by more than 30 degrees.
    const float turn = RuntimeLevelCreator::SignedAngle(glm::vec3(curve->Evaluate(0.0).forward),
                                                        glm::vec3(curve->Evaluate(1.0).forward));
    EXPECT_GT(turn, 30.0f);
    const glm::dvec3 start = curve->Evaluate(0.0).forward;
    const glm::dvec3 heading = level->splineList[2]->Evaluate(0.5).forward;
    // atan2(x, z) measures from +z towards +x, the same sense as SignedAngle. If one curve turned
    // 45 degrees, the straight would have to head 90 degrees from the start.
    EXPECT_NEAR(glm::degrees(std::atan2(heading.x, heading.z)),
                glm::degrees(std::atan2(start.x, start.z)) + 2.0 * turn, 0.01);
}

TEST_F(CreatorTest, MissingStageIsAnErrorNamingLevelAndIdAndTheLevelGoesOnWithoutIt) {
    RuntimeLevelCreator& c = Make();
    // Opened after Make, so only messages from CreateLevel are captured.
    LogCapture log;
    // Two different failures: 42 is not in the table at all, while 7 is there but its template is
    // unknown. Of four ids two survive, which with the finish makes three children.
    LevelManager* level = c.CreateLevel({6, "1, 42, 7, 1", false});
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(log.Has("Runner level 6: stage id \"42\" is not in StagesInfo"));
    EXPECT_TRUE(log.Has("Runner level 6: stage id \"7\" names no stage template"));
    EXPECT_EQ(level->transform().childCount(), 3) << "two straights and the finish";
}

TEST_F(CreatorTest, BrokenStageTableIsLoggedAndEveryLevelIsEmptyNotACrash) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The three texts fail at different depths: cut-off JSON, a wrong root type, and an id given
    // as a number instead of a string. In the last case one bad entry voids the whole table, so id
    // "1" finds nothing.
    for (const Case& k :
         {Case{"{", "StagesInfo: line"}, Case{"[]", "array \"stageInfos\""},
          Case{R"({"stageInfos": [{"id": 1, "name": "Straight"}]})", "/stageInfos/0"}}) {
        SCOPED_TRACE(k.text);
        LogCapture log;
        RuntimeLevelCreator& c = Make(k.text);
        EXPECT_TRUE(log.Has(k.logged));
        LevelManager* level = c.CreateLevel({1, "1", false});
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->transform().childCount(), 1) << "only the finish";
    }
}

// Every stage's road, the narrow bridge's planks included, is at least as wide as the runner's
// steering range, so a runner at either end of its range never stands beside the road.
TEST_F(CreatorTest, EveryStageHoldsTheRunnerAcrossItsWholeSteeringRange) {
    engine.world().BeginConstruction();
    auto& runner = engine::GameObject::Create("Runner").AddComponent<PlayerController>();
    // The larger reach to either side. With limits of -2 and 1.5 it would be 2, so a slab would
    // need a width of at least 4.
    const float range = std::max(-runner.clampLimitMin, runner.clampLimitMax);
    for (const std::string& name : StageLibrary::Names()) {
        const Stage* stage = StageLibrary::Find(name)(nullptr);
        ASSERT_NE(stage, nullptr) << name;
        // Counted so that a stage without any "Road" child fails instead of passing with nothing
        // measured.
        int slabs = 0;
        for (const engine::Transform* child : stage->transform().children()) {
            if (child->gameObject().name() != "Road") continue;
            const auto* slab = child->gameObject().GetComponent<engine::Renderer>();
            ASSERT_NE(slab, nullptr) << name;
            EXPECT_GE(slab->localSize.x * 0.5f, range) << name;
            ++slabs;
        }
        EXPECT_GT(slabs, 0) << name;
    }
    engine.world().EndConstruction();
}

TEST(SignedAngle, SignFollowsTheTurnAboutUp) {
    // Facing +z, a turn towards +x is positive and one towards -x negative. A zero-length vector
    // has no direction and gives exactly 0 rather than NaN.
    EXPECT_NEAR(RuntimeLevelCreator::SignedAngle({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(RuntimeLevelCreator::SignedAngle({0, 0, 1}, {-1, 0, 0}), -90.0f, 1e-4f);
    EXPECT_EQ(RuntimeLevelCreator::SignedAngle({0, 0, 0}, {1, 0, 0}), 0.0f);
}

}  // namespace
