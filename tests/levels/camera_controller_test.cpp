/*
 * Checks how CameraController switches between a start and a game camera by swapping their
 * priorities, 10 for the active one and 9 for the other, and by setting the brain's blend time.
 * The fixture wires two virtual cameras, a brain and a noise component into a small world and
 * ticks it once. The tests then switch through the gameplay-started event or by direct calls, and
 * tick further where time matters.
 */
#include "levels/camera_controller.h"

#include <gtest/gtest.h>

#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    CameraControllerTest() {
        engine::World& world = runtime.world();
        world.BeginConstruction();
        auto& brain = engine::GameObject::Create("Main").AddComponent<engine::CameraBrain>();
        auto& start = engine::GameObject::Create("Start").AddComponent<engine::VirtualCamera>();
        engine::GameObject& gameObject = engine::GameObject::Create("Game");
        auto& game = gameObject.AddComponent<engine::VirtualCamera>();
        // The noise sits on the game camera's object and is not handed to the controller, which
        // has to find it by itself.
        auto& noise = gameObject.AddComponent<engine::CameraNoise>();
        noise.amplitudeGain = 0.0f;
        start.priority = 10;
        game.priority = 9;
        controller = &engine::GameObject::Create("Rig").AddComponent<CameraController>();
        controller->startCamera = &start;
        controller->gameCamera = &game;
        controller->brain = &brain;
        world.EndConstruction();
        runtime.Tick(1.0f / 60.0f);
    }

    engine::Engine runtime;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, BattleStartBlendsToTheGameCameraAndTwiceChangesNothing) {
    Game::EventManager::OnGameplayStarted();
    // The second event must not act as a toggle: the priorities stay at 9 and 10 instead of
    // swapping back.
    Game::EventManager::OnGameplayStarted();
    EXPECT_EQ(controller->startCamera->priority, 9);
    EXPECT_EQ(controller->gameCamera->priority, 10);
    EXPECT_EQ(controller->activeCameraType, CameraController::CameraType::GameCamera);
    EXPECT_FLOAT_EQ(controller->brain->defaultBlendTime, 1.0f);
}

TEST_F(CameraControllerTest, StartCameraIsACut) {
    controller->ActivateGameCamera();
    // Going to the game camera first makes this a real switch, since the fixture begins with the
    // start camera on top.
    controller->ActivateStartCamera();
    EXPECT_EQ(controller->startCamera->priority, 10);
    EXPECT_EQ(controller->gameCamera->priority, 9);
    EXPECT_FLOAT_EQ(controller->brain->defaultBlendTime, 0.0f);
}

TEST_F(CameraControllerTest, FoundTheNoiseWhenCreatedAndASecondShakeIsIgnored) {
    ASSERT_NE(controller->gameCameraNoise.Get(), nullptr);
    controller->ShakeGameCamera(0.5f, 0.2f);
    controller->ShakeGameCamera(3.0f, 5.0f);
    EXPECT_FLOAT_EQ(controller->gameCameraNoise->amplitudeGain, 0.5f);
    // 15 ticks of 1/60 s make 0.25 s, past the first shake's 0.2 s but far short of the second's 5
    // s. A gain of 0 afterwards therefore shows that the second duration was dropped along with
    // its strength.
    for (int i = 0; i < 15; ++i) runtime.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(controller->gameCameraNoise->amplitudeGain, 0.0f);
    EXPECT_FALSE(controller->isShaking());
}

TEST_F(CameraControllerTest, TargetsApplyToBothCameras) {
    engine::GameObject& runner = engine::GameObject::Create("Runner");
    controller->SetCameraTargets(&runner.transform());
    EXPECT_EQ(controller->gameCamera->follow.Get(), &runner.transform());
    EXPECT_EQ(controller->startCamera->lookAt.Get(), &runner.transform());
}

}  // namespace
