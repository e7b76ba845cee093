/*
 * Checks that a path takes its points as local to its object and places them in the world when
 * Rebuild is called, so moving the object has no effect until then.
 */
#include "engine/spline/spline_path.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

TEST(SplinePath, RebuildFollowsTheObjectIntoTheWorld) {
    engine::World world;
    engine::GameObject& stage = engine::GameObject::Create("Stage");
    auto& path = stage.AddComponent<engine::SplinePath>();
    path.points = {{0, 0, 0}, {0, 0, 10}};
    path.Rebuild();
    EXPECT_NEAR(path.EvaluatePosition(1.0).z, 10.0f, 1e-5f);

    // Turned a quarter to the right and moved: the road runs along +X from (5, 0, 0).
    stage.transform().SetPosition({5, 0, 0});
    stage.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(path.EvaluatePosition(1.0).z, 10.0f, 1e-5f) << "unchanged until rebuilt";
    path.Rebuild();
    // The turn about Y takes the local end (0, 0, 10) to (10, 0, 0), and the move adds 5 to x.
    const glm::vec3 end = path.EvaluatePosition(1.0);
    EXPECT_NEAR(end.x, 15.0f, 1e-4f);
    EXPECT_NEAR(end.z, 0.0f, 1e-4f);
    EXPECT_NEAR(path.Evaluate(0.5).forward.x, 1.0, 1e-5);
    EXPECT_NEAR(path.CalculateLength(), 10.0, 1e-3);
}

}  // namespace
