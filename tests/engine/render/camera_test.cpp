/*
 * Checks that a Camera's conversions between world, screen and viewport agree with each other,
 * with its matrices and with physics raycasts. The fixture runs each of its tests twice, in
 * perspective and orthographic, from a moved and tilted camera so that errors hidden by an
 * axis-aligned view show up. Screen size and the current physics world are global: they are set
 * before the conversions and put back at the end.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

class CameraTest : public ::testing::TestWithParam<bool> {
protected:
    CameraTest() {
        SetPhysics(&physics);
        Input::SetScreen(540, 960, 160.0f);
        camera.orthographic = GetParam();
        camera.transform().SetPosition({1, 2, -10});
        camera.transform().SetRotation(
            glm::angleAxis(glm::radians(20.0f), glm::normalize(glm::vec3(1, 1, 0))));
    }
    ~CameraTest() override {
        SetPhysics(nullptr);
        Input::Reset();
    }
    // Declared before world, so it is destroyed after the world and the colliders in it.
    PhysicsWorld physics;
    World world;
    Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
};

TEST_P(CameraTest, WorldScreenAndViewportRoundTrip) {
    // Points at several depths on both sides of the view axis, all in front of the camera.
    const glm::vec3 points[] = {{0, 0, 0}, {3, -2, 5}, {-4, 6, 20}, {1, 2, 0}};
    for (const glm::vec3& p : points) {
        const glm::vec3 s = camera.WorldToScreenPoint(p);
        EXPECT_NEAR(glm::distance(camera.ScreenToWorldPoint(s), p), 0.0f, 1e-3f);
        const glm::vec3 v = camera.WorldToViewportPoint(p);
        EXPECT_NEAR(glm::distance(camera.ViewportToWorldPoint(v), p), 0.0f, 1e-3f);
        // Viewport coordinates run from 0 to 1 across the 540 by 960 screen, so 0.5 is pixel 270.
        // Depth is not scaled and stays the same in both.
        EXPECT_NEAR(s.x, v.x * 540.0f, 1e-2f);
        EXPECT_NEAR(s.y, v.y * 960.0f, 1e-2f);
        EXPECT_FLOAT_EQ(s.z, v.z);
    }
}

TEST_P(CameraTest, ThePointAheadIsTheScreenCentreAndZIsDistanceAlongTheView) {
    const glm::vec3 ahead = camera.transform().position() + camera.transform().forward() * 7.0f;
    const glm::vec3 s = camera.WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 270.0f, 1e-2f);
    EXPECT_NEAR(s.y, 480.0f, 1e-2f);
    // Depth is in world units along the view, in both projections, not a 0 to 1 depth buffer
    // value.
    EXPECT_NEAR(s.z, 7.0f, 1e-4f);
    // Up on screen is the camera's up.
    const glm::vec3 above = camera.WorldToScreenPoint(ahead + camera.transform().up());
    // Screen y grows upwards, so a higher point has a larger y.
    EXPECT_GT(above.y, s.y);
    EXPECT_NEAR(above.x, s.x, 1e-2f);
}

TEST_P(CameraTest, ScreenPointRayHitsWhatIsDrawnThere) {
    const glm::vec3 target(2, 3, 8);
    auto& ball = GameObject::Create("ball").AddComponent<SphereCollider>();
    // The ball is moved after its collider was added, and the raycast must find it at the new
    // place without a physics step.
    ball.transform().SetPosition(target);
    ball.radius = 0.25f;
    const glm::vec3 s = camera.WorldToScreenPoint(target);
    const Ray ray = camera.ScreenPointToRay({s.x, s.y});
    const glm::vec3 toTarget = target - ray.origin;
    // Takes away the part of toTarget that runs along the ray, leaving the sideways miss. This
    // needs a direction of unit length.
    const glm::vec3 offLine = toTarget - ray.direction * glm::dot(toTarget, ray.direction);
    EXPECT_NEAR(glm::length(offLine), 0.0f, 1e-3f);
    const auto hit = physics.Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &ball);
    // The ray runs through the centre, so it enters the sphere one radius, 0.25, in front of it.
    EXPECT_NEAR(glm::distance(hit->point, target), 0.25f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             // GoogleTest puts this in the test name, where just letters, digits
                             // and underscores are allowed.
                             return info.param ? "Orthographic" : "Perspective";
                         });

TEST(CameraMain, IsTheFirstEnabledMainCamera) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& ui = GameObject::Create("ui").AddComponent<Camera>();
    // Created first, so it would win if the flag were not looked at.
    ui.isMainCamera = false;
    auto& first = GameObject::Create("first").AddComponent<Camera>();
    auto& second = GameObject::Create("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    // Turning off the whole object counts as much as disabling the component, which is tried on
    // second below.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraMatrices, ProjectTheSameAsThePointConversions) {
    World world;
    Input::SetScreen(1080, 1920, 160.0f);
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    cam.transform().SetPosition({0, 5, -5});
    cam.transform().LookAt({0, 0, 0});
    const glm::vec3 p(1.5f, 0.5f, 2.0f);
    const glm::vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * glm::vec4(p, 1.0f);
    // The perspective divide turns clip space into -1 to 1 coordinates.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec3 v = cam.WorldToViewportPoint(p);
    // Maps -1 to 1 onto 0 to 1, so the centre goes from 0 to 0.5.
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
    Input::Reset();
}

}  // namespace
}  // namespace engine
