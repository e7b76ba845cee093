/*
 * Checks the layer that presents touches as a mouse: button down, held and up, a position, and
 * movement per frame in pixels and inches. Tests hand it a list of touches and step it one frame
 * at a time; the static getters then answer from that list and from the position remembered by
 * Update. Only the first touch counts, and the pointer state and screen density belong to the
 * current world. The density is read when the component is created, so a screen must be set before
 * that.
 */
#include "services/input_handler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace {

using engine::Touch;
using engine::TouchPhase;

class InputHandlerTest : public ::testing::Test {
protected:
    InputHandlerTest() {
        // Must come before the component is added, which picks up the 320 here.
        engine::Input::SetScreen(1080, 1920, 320.0f);
        InputHandler::UseTouches(&touches);
        handler = &engine::GameObject::Create("Input").AddComponent<InputHandler>();
    }
    ~InputHandlerTest() override {
        // The handler was given a pointer to this fixture's vector, so it has to let go before the
        // vector is destroyed.
        InputHandler::UseTouches(nullptr);
        engine::Input::Reset();
    }

    // One frame with these touches, the first finger first.
    void Frame(std::vector<Touch> frameTouches) {
        touches = std::move(frameTouches);
        // Called directly rather than through the world, so each Frame is exactly one step of the
        // handler.
        handler->Update();
    }
    static Touch At(TouchPhase phase, float x, float y, int finger = 0) {
        Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = {x, y};
        return t;
    }

    // Declared first so that it exists when the constructor body creates the object, and is
    // destroyed after the other members.
    engine::World world;
    std::vector<Touch> touches;
    InputHandler* handler = nullptr;
};

TEST_F(InputHandlerTest, WithoutATouchEverythingIsFalseAndZero) {
    Frame({});
    EXPECT_FALSE(InputHandler::GetMouseButtonDown());
    EXPECT_FALSE(InputHandler::GetMouseButton());
    EXPECT_FALSE(InputHandler::GetMouseButtonUp());
    EXPECT_EQ(InputHandler::GetMousePosition(), glm::vec3(0.0f));
    EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(0.0f));
}

TEST_F(InputHandlerTest, PhasesMapToDownHeldAndUp) {
    struct Case {
        TouchPhase phase;
        bool down, held, up;
    };
    // Began counts as both down and held, while a canceled touch counts as a release just like an
    // ended one.
    const Case cases[] = {
        {TouchPhase::Began, true, true, false},       {TouchPhase::Moved, false, true, false},
        {TouchPhase::Stationary, false, true, false}, {TouchPhase::Ended, false, false, true},
        {TouchPhase::Canceled, false, false, true},
    };
    for (const Case& c : cases) {
        Frame({At(c.phase, 10.0f, 20.0f)});
        const int phase = static_cast<int>(c.phase);
        EXPECT_EQ(InputHandler::GetMouseButtonDown(), c.down) << phase;
        EXPECT_EQ(InputHandler::GetMouseButton(), c.held) << phase;
        EXPECT_EQ(InputHandler::GetMouseButtonUp(), c.up) << phase;
        EXPECT_EQ(InputHandler::GetMousePosition(), glm::vec3(10.0f, 20.0f, 0.0f)) << phase;
    }
}

TEST_F(InputHandlerTest, ATapOverTwoFramesReportsItsMovementOnTheReleaseFrame) {
    Frame({At(TouchPhase::Began, 100.0f, 200.0f)});
    EXPECT_TRUE(InputHandler::GetMouseButtonDown());
    EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(0.0f));

    Frame({At(TouchPhase::Ended, 130.0f, 160.0f)});
    EXPECT_TRUE(InputHandler::GetMouseButtonUp());
    // From (100, 200) to (130, 160) is 30 across and -40 in y. The release frame still reports it,
    // so a quick tap's movement is not lost.
    EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(30.0f, -40.0f));
    // At 320 dots per inch this is 0.09375 and -0.125 inches.
    EXPECT_EQ(InputHandler::DeltaMouseInchesPosition(), glm::vec2(30.0f, -40.0f) / 320.0f);

    Frame({});
    EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(0.0f));
}

TEST_F(InputHandlerTest, MovementIsMeasuredFromTheLastFrameAndRestartsAtEveryTouch) {
    Frame({At(TouchPhase::Began, 0.0f, 0.0f)});
    Frame({At(TouchPhase::Moved, 5.0f, 0.0f)});
    Frame({At(TouchPhase::Moved, 12.0f, 3.0f)});
    // 12 - 5 and 3 - 0, the step since the previous frame. Measured from the start of the touch it
    // would be (12, 3).
    EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(7.0f, 3.0f));
    Frame({At(TouchPhase::Ended, 12.0f, 3.0f)});
    Frame({At(TouchPhase::Began, 500.0f, 500.0f)});
    // Without the restart, the jump from (12, 3) to the new touch would show up as a movement of
    // (488, 497).
    EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(0.0f));
}

TEST_F(InputHandlerTest, ASecondFingerChangesNothing) {
    Frame({At(TouchPhase::Began, 10.0f, 10.0f), At(TouchPhase::Began, 900.0f, 900.0f, 1)});
    EXPECT_EQ(InputHandler::GetMousePosition(), glm::vec3(10.0f, 10.0f, 0.0f));
    // The second finger moves and lifts while the first rests, so a release or a movement here
    // could only have come from the wrong finger.
    Frame({At(TouchPhase::Stationary, 10.0f, 10.0f), At(TouchPhase::Ended, 950.0f, 800.0f, 1)});
    EXPECT_TRUE(InputHandler::GetMouseButton());
    EXPECT_FALSE(InputHandler::GetMouseButtonUp());
    EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(0.0f));
}

TEST_F(InputHandlerTest, TheDensityIsReadWhenCreated) {
    EXPECT_FLOAT_EQ(InputHandler::GetScreenDPI(), 320.0f);
}

TEST_F(InputHandlerTest, AScreenWithoutADensityFallsBackSoInchesStayFinite) {
    engine::Input::SetScreen(1080, 1920, 0.0f);
    // A second component is needed because the first one read its density before the screen
    // changed.
    engine::GameObject::Create("Input2").AddComponent<InputHandler>();
    EXPECT_FLOAT_EQ(InputHandler::GetScreenDPI(), InputHandler::kFallbackDpi);
    Frame({At(TouchPhase::Began, 0.0f, 0.0f)});
    Frame({At(TouchPhase::Moved, 160.0f, 0.0f)});
    // 160 pixels make one inch here, which holds only while the fallback density is 160.
    EXPECT_EQ(InputHandler::DeltaMouseInchesPosition(), glm::vec2(1.0f, 0.0f));
}

TEST_F(InputHandlerTest, ReadsTheDevicesTouchesByDefault) {
    // Null drops the test's list and returns to the engine's own input. Update is not called, so
    // the getters must read the device's touches themselves.
    InputHandler::UseTouches(nullptr);
    engine::Input::FeedPointer(true, {40.0f, 50.0f});
    engine::Input::BeginFrame();
    EXPECT_TRUE(InputHandler::GetMouseButtonDown());
    EXPECT_EQ(InputHandler::GetMousePosition(), glm::vec3(40.0f, 50.0f, 0.0f));
}

TEST_F(InputHandlerTest, ASecondWorldHasItsOwnPointerAndDensity) {
    Frame({At(TouchPhase::Began, 0.0f, 0.0f)});
    Frame({At(TouchPhase::Moved, 32.0f, 0.0f)});
    {
        // While this world lives the static getters answer for it; when the block ends they answer
        // for the first world again.
        engine::World other;
        engine::Input::SetScreen(1080, 1920, 0.0f);
        engine::GameObject::Create("Input").AddComponent<InputHandler>();
        EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(0.0f));
        EXPECT_FLOAT_EQ(InputHandler::GetScreenDPI(), InputHandler::kFallbackDpi);
        EXPECT_FALSE(InputHandler::GetMouseButton()) << "the first world's touches leaked";
    }
    // The first world's movement of 32 - 0, its density and its held touch all came through
    // untouched.
    EXPECT_EQ(InputHandler::DeltaMousePosition(), glm::vec2(32.0f, 0.0f));
    EXPECT_FLOAT_EQ(InputHandler::GetScreenDPI(), 320.0f);
    EXPECT_TRUE(InputHandler::GetMouseButton());
}

}  // namespace
