/*
 * Checks how pointer samples and key presses fed between frames turn into per-frame state. The
 * tests feed events, then call the fixture's Frame(), which starts a frame and reports the touch's
 * phase. A touch shows one phase per frame, so events that need two phases are spread over two
 * frames, in the order they were fed.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    World world;  // whose input the frames read

    // The phase of the one touch this frame, or none.
    std::optional<TouchPhase> Frame() {
        // Advances the input, so two calls with no feed between them are two frames, not two reads
        // of one.
        Input::BeginFrame();
        if (Input::touchCount() == 0) return std::nullopt;
        EXPECT_EQ(Input::touchCount(), 1);
        return Input::GetTouch(0).phase;
    }
};

TEST_F(InputTest, PressMoveHoldRelease) {
    EXPECT_EQ(Frame(), std::nullopt);
    Input::FeedPointer(true, {10, 10});
    EXPECT_EQ(Frame(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));
    Input::FeedPointer(true, {15, 12});
    EXPECT_EQ(Frame(), TouchPhase::Moved);
    // Measured from the previous frame's position: (15 - 10, 12 - 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 2));
    EXPECT_EQ(Frame(), TouchPhase::Stationary);  // held without a new sample
    Input::FeedPointer(false, {20, 12});
    EXPECT_EQ(Frame(), TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));  // the release frame moves too
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 12));
    EXPECT_EQ(Frame(), std::nullopt);
}

TEST_F(InputTest, TapInsideOneFrameBeginsThenEnds) {
    Input::FeedPointer(true, {100, 200});
    Input::FeedPointer(false, {100, 200});
    // The release is already fed, but it waits a frame, so code that polls once per frame still
    // sees both ends of the tap.
    EXPECT_EQ(Frame(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));
    EXPECT_EQ(Frame(), TouchPhase::Ended);
    EXPECT_EQ(Frame(), std::nullopt);
}

TEST_F(InputTest, ReleaseAndPressInOneFrameEndsThenBeginsAgain) {
    Input::FeedPointer(true, {0, 0});
    EXPECT_EQ(Frame(), TouchPhase::Began);
    Input::FeedPointer(false, {0, 0});
    Input::FeedPointer(true, {50, 50});
    EXPECT_EQ(Frame(), TouchPhase::Ended);
    // Nothing is fed before this frame: the press waited while the old touch ended.
    EXPECT_EQ(Frame(), TouchPhase::Began);
}

TEST_F(InputTest, CancelEndsTheTouch) {
    Input::FeedPointer(true, {1, 1});
    EXPECT_EQ(Frame(), TouchPhase::Began);
    Input::FeedCancel();
    EXPECT_EQ(Frame(), TouchPhase::Canceled);
    EXPECT_EQ(Frame(), std::nullopt);
    Input::FeedCancel();  // with nothing down there is nothing to cancel
    EXPECT_EQ(Frame(), std::nullopt);
}

TEST_F(InputTest, KeysLastOneFrame) {
    Input::FeedKeyDown(Key::Escape);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    // No key release is fed; starting the next frame is enough to clear the press.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

}  // namespace
}  // namespace engine
