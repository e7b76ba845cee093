/*
 * Checks how a CameraBrain chooses among virtual cameras by priority, blends from one to the next
 * and writes the result to its own transform and the real Camera. ManualUpdate takes the seconds
 * to advance, so blends and noise are stepped exactly, without a frame loop. Changes to
 * priorities, lenses or targets show only after the next update. QualitySettings is shared state
 * that reaches into the camera's far clip plane.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/camera_noise.h"
#include "engine/render/quality_settings.h"
#include "engine/render/virtual_camera.h"

namespace engine {
namespace {

class CameraRig : public ::testing::Test {
protected:
    CameraRig() {
        brainObject.AddComponent<Camera>();
        // The two cameras differ only along x, from 0 to 10, and in field of view, from 40 to 60.
        // During a blend the shown x divided by 10 is therefore the blend weight.
        start.transform().SetPosition({0, 0, 0});
        start.lens.fieldOfView = 40.0f;
        game.transform().SetPosition({10, 0, 0});
        game.lens.fieldOfView = 60.0f;
        start.priority = 10;
        game.priority = 9;
    }
    // One test sets a far clip override, which would otherwise carry over into later tests.
    ~CameraRig() override { QualitySettings::Reset(); }

    VirtualCamera& MakeVcam(const char* name) {
        return GameObject::Create(name).AddComponent<VirtualCamera>();
    }
    glm::vec3 Shown() const { return brain.transform().position(); }

    World world;
    GameObject& brainObject = GameObject::Create("main camera");
    CameraBrain& brain = brainObject.AddComponent<CameraBrain>();
    // Built before "game", so "game" counts as enabled later. The tie test depends on this order.
    VirtualCamera& start = MakeVcam("start");
    VirtualCamera& game = MakeVcam("game");
};

TEST_F(CameraRig, ShowsTheHighestPriorityAndTiesGoToTheLastEnabled) {
    // The first update shows a camera at once, with nothing to blend from.
    brain.ManualUpdate(0.016f);
    EXPECT_EQ(brain.activeVirtualCamera(), &start);
    EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(brain.outputCamera()->fieldOfView, 40.0f);

    // Makes the changes below cut, so a single update shows the new camera.
    brain.defaultBlendTime = 0.0f;
    game.priority = 10;  // a tie: the game camera was enabled later
    brain.ManualUpdate(0.016f);
    EXPECT_EQ(brain.activeVirtualCamera(), &game);
    // A disabled camera no longer competes, even at equal priority.
    game.SetEnabled(false);
    brain.ManualUpdate(0.016f);
    EXPECT_EQ(brain.activeVirtualCamera(), &start);
}

TEST_F(CameraRig, BlendsOverTheDefaultTimeEasingInAndOut) {
    // Settles on the start camera first, so that the priority change has something to blend from.
    brain.ManualUpdate(0.0f);
    brain.defaultBlendTime = 1.0f;
    game.priority = 11;
    brain.ManualUpdate(0.25f);
    EXPECT_TRUE(brain.isBlending());
    // Kept to check the symmetry at three quarters below.
    const float quarter = Shown().x;
    EXPECT_GT(quarter, 0.0f);
    EXPECT_LT(quarter, 2.5f);  // slower than even pace at the start
    brain.ManualUpdate(0.25f);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-4f);  // halfway at half time
    EXPECT_NEAR(brain.outputCamera()->fieldOfView, 50.0f, 1e-3f);
    brain.ManualUpdate(0.25f);
    // Easing out mirrors easing in: what is missing at 0.75 s equals what was covered at 0.25 s.
    EXPECT_NEAR(Shown().x, 10.0f - quarter, 1e-4f);
    brain.ManualUpdate(0.25f);
    EXPECT_FALSE(brain.isBlending());
    // Four steps of 0.25 s make up the full second, and the position is now exactly the game
    // camera's.
    EXPECT_EQ(Shown(), glm::vec3(10, 0, 0));
}

TEST_F(CameraRig, ABlendTimeOfZeroCuts) {
    brain.ManualUpdate(0.0f);
    brain.defaultBlendTime = 0.0f;
    game.priority = 11;
    brain.ManualUpdate(0.016f);
    EXPECT_FALSE(brain.isBlending());
    EXPECT_EQ(Shown(), glm::vec3(10, 0, 0));
}

TEST_F(CameraRig, ABlendInterruptedGoesOnFromWhereItWas) {
    brain.ManualUpdate(0.0f);
    brain.defaultBlendTime = 1.0f;
    game.priority = 11;
    brain.ManualUpdate(0.5f);
    ASSERT_NEAR(Shown().x, 5.0f, 1e-4f);
    // The start camera, at 10, outranks it again in the middle of the blend.
    game.priority = 1;  // back to the start camera
    // A step of zero seconds shows the new blend's first position: it must be the 5 on screen, not
    // a jump to the game camera at 10.
    brain.ManualUpdate(0.0f);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-4f);
    // A full blend time leads from there to the start camera.
    brain.ManualUpdate(1.0f);
    EXPECT_NEAR(Shown().x, 0.0f, 1e-4f);
}

TEST_F(CameraRig, FollowsAndLooksAtTargets) {
    Transform& target = GameObject::Create("player").transform();
    target.SetPosition({3, 4, 5});
    start.follow = &target;
    start.lookAt = &target;
    start.followOffset = {0, 2, -6};
    brain.ManualUpdate(0.016f);
    // Target (3, 4, 5) plus offset (0, 2, -6).
    EXPECT_EQ(Shown(), glm::vec3(3, 6, -1));
    // The target seen from the camera: (3, 4, 5) minus (3, 6, -1).
    const glm::vec3 towards = glm::normalize(glm::vec3(0, -2, 6));
    EXPECT_NEAR(glm::distance(brain.transform().forward(), towards), 0.0f, 1e-4f);
    target.SetPosition({4, 4, 5});
    brain.ManualUpdate(0.016f);
    // The whole move shows within a single short update; the camera does not lag behind.
    EXPECT_EQ(Shown(), glm::vec3(4, 6, -1));
}

TEST_F(CameraRig, NoiseShakesOnlyWithAmplitude) {
    auto& noise = start.gameObject().AddComponent<CameraNoise>();
    noise.amplitudeGain = 0.0f;
    for (int i = 0; i < 10; ++i) {
        brain.ManualUpdate(0.05f);
        // Exact on purpose: without amplitude the noise must add nothing at all.
        EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
        EXPECT_EQ(brain.transform().rotation(), start.transform().rotation());
    }
    noise.amplitudeGain = 2.0f;
    float moved = 0.0f;
    for (int i = 0; i < 10; ++i) {
        brain.ManualUpdate(0.05f);
        // The largest offset over all steps, as a single one may happen to be near zero.
        moved = std::max(moved, glm::length(Shown()));
        // The gain scales the amplitudes, so no shake may go beyond 2 times their length.
        EXPECT_LE(glm::length(Shown()), 2.0f * glm::length(noise.positionAmplitude) + 1e-4f);
    }
    EXPECT_GT(moved, 0.0f);
}

TEST_F(CameraRig, NoiseIsTheSameForTheSameSeedAndTimes) {
    CameraNoise a;
    CameraNoise b;
    a.amplitudeGain = b.amplitudeGain = 1.0f;
    for (int i = 0; i < 20; ++i) {
        a.Advance(0.037f);
        b.Advance(0.037f);
        EXPECT_EQ(a.PositionOffset(), b.PositionOffset());
    }
    // The seed alone changes the offset, with no Advance in between, so it is worked out from the
    // present seed when asked for.
    b.seed = 99;
    EXPECT_NE(a.PositionOffset(), b.PositionOffset());
}

TEST_F(CameraRig, FarClipComesFromTheLensUnlessOverridden) {
    start.lens.farClipPlane = 150.0f;
    brain.ManualUpdate(0.016f);
    EXPECT_FLOAT_EQ(brain.outputCamera()->farClipPlane, 150.0f);
    QualitySettings::SetFarClipOverride(90.0f);
    brain.ManualUpdate(0.016f);
    // The override wins over the 150 that the lens still asks for.
    EXPECT_FLOAT_EQ(brain.outputCamera()->farClipPlane, 90.0f);
}

TEST(QualitySettingsTest, PresetsSetShadowsAndClampTheIndex) {
    World world;  // whose settings are in force
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Very Low", "Low", "Mid", "High"}));
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    // With false, the level changes the shadows but leaves anti-aliasing as it was.
    QualitySettings::SetQualityLevel(3, false);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);  // expensive change left for later
    // Four presets give the indices 0 to 3, so 42 becomes 3, and -1 below becomes 0.
    QualitySettings::SetQualityLevel(42);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

}  // namespace
}  // namespace engine
