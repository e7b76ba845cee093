/*
 * Checks how a Transform turns local values into world values and back, and how parenting, sibling
 * order and rotation behave. Each test creates game objects in the fixture's World and works on
 * their transforms. Results are compared with a small tolerance, since rotations and scales leave
 * rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // The transform belongs to the new game object, so the test only borrows it. Without a parent
    // the object becomes a root.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent).transform();
    }
    World world;
};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    Transform& root = Make("root");
    root.SetLocalPosition({10, 0, 0});
    root.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    root.SetLocalScale(glm::vec3(2.0f));
    Transform& child = Make("child", &root);
    child.SetLocalPosition({1, 0, 0});
    // (1, 0, 0) scaled by 2 and turned 90° about z lands on (0, 2, 0) relative to the root.
    ExpectNear(child.position(), {10, 2, 0});
    ExpectNear(child.lossyScale(), glm::vec3(2.0f));
    child.SetPosition({10, 0, 4});
    ExpectNear(child.position(), {10, 0, 4});
    // Relative to the root the point is (0, 0, 4). The turn about z leaves that alone, and
    // dividing by the scale of 2 gives (0, 0, 2).
    ExpectNear(child.localPosition(), {0, 0, 2});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalAsAsked) {
    Transform& a = Make("a");
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalScale(glm::vec3(2.0f));
    Transform& b = Make("b");
    b.SetLocalPosition({1, 1, 0});
    b.SetParent(&a, true);
    ExpectNear(b.position(), {1, 1, 0});
    // Keeping the world position means solving for the local one: (1, 1, 0) minus (5, 0, 0) is
    // (-4, 1, 0), and halving it for the parent's scale gives (-2, 0.5, 0).
    ExpectNear(b.localPosition(), {-2, 0.5f, 0});
    ExpectNear(b.lossyScale(), glm::vec3(1.0f));
    // Now the local values are kept instead, so the object moves in the world.
    b.SetParent(nullptr, false);
    ExpectNear(b.localPosition(), {-2, 0.5f, 0});
    ExpectNear(b.position(), {-2, 0.5f, 0});
    b.SetParent(&a);
    a.SetParent(&b);  // a cycle is refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrder) {
    Transform& parent = Make("parent");
    Transform& x = Make("x", &parent);
    Transform& y = Make("y", &parent);
    Transform& z = Make("z", &parent);
    EXPECT_EQ(y.GetSiblingIndex(), 1);
    // The order becomes z, x, y, which puts x at index 1.
    z.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &z);
    EXPECT_EQ(x.GetSiblingIndex(), 1);
    z.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(2), &z);
    // An index past the end means the last place, so the order becomes y, z, x.
    x.SetSiblingIndex(99);
    EXPECT_EQ(parent.GetChild(2), &x);
    EXPECT_EQ(parent.Find("y"), &y);
    EXPECT_EQ(parent.Find("nobody"), nullptr);
    EXPECT_TRUE(y.IsChildOf(parent));
    EXPECT_FALSE(parent.IsChildOf(y));
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    Transform& t = Make("t");
    t.SetPosition({2, 0, 0});
    t.RotateAround({1, 0, 0}, {0, 0, 1}, 90.0f);
    // The offset from the pivot, (1, 0, 0), turns into (0, 1, 0), and adding the pivot gives (1,
    // 1, 0). The object's own axes turn by the same angle.
    ExpectNear(t.position(), {1, 1, 0});
    ExpectNear(t.right(), {0, 1, 0});
}

TEST_F(TransformTest, DirectionsOfATurnedObject) {
    Transform& t = Make("t");
    t.SetEulerAngles({0, 90, 0});
    // Forward is +z when unturned, so 90° about y brings it to +x and takes right from +x to -z.
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.up(), {0, 1, 0});
    ExpectNear(t.right(), {0, 0, -1});
    t.SetEulerAngles({-90, 0, 0});  // pitch up
    ExpectNear(t.forward(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0},    {30, 0, 0},    {0, 45, 0},     {0, 0, 60},
                               {10, 20, 30}, {-45, 120, 5}, {80, -170, 90}, {0, 270, 0}};
    for (const glm::vec3& degrees : cases) {
        SCOPED_TRACE(testing::Message() << degrees.x << " " << degrees.y << " " << degrees.z);
        const glm::quat q = QuatFromEuler(degrees);
        const glm::quat back = QuatFromEuler(EulerFromQuat(q));
        // Different angle triples can describe one rotation, so rotations are compared. The
        // absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
    Transform& t = Make("t");
    t.SetLocalEulerAngles({10, 20, 30});
    ExpectNear(t.localEulerAngles(), {10, 20, 30}, 1e-3f);
}

}  // namespace
}  // namespace engine
