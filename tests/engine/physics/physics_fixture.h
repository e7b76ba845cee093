/*
 * Gives physics tests a world of their own, short ways to make objects with colliders, and a
 * component that logs trigger callbacks by the other object's name. The fixture makes its
 * PhysicsWorld the current one before a test creates anything and unsets it afterwards. Tests then
 * place objects, step the physics and read the logs.
 */
#pragma once
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/trigger_listener.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::testing {

// Writes down every trigger callback its object receives.
class ContactLog : public Component, public TriggerListener {
public:
    std::vector<std::string> enters;
    std::vector<std::string> exits;
    std::vector<std::string> stays;
    // Switches its own object's colliders off on the first contact, as a bullet does.
    bool disableOnEnter = false;

    // The name is logged before the colliders go off, so the contact that causes the switch is
    // still recorded. The switch happens inside the callback, while the contacts are being
    // reported.
    void OnTriggerEnter(Collider& other) override {
        enters.push_back(other.gameObject().name());
        if (disableOnEnter) {
            for (auto* c : gameObject().GetComponents<Collider>()) c->SetEnabled(false);
        }
    }
    void OnTriggerStay(Collider& other) override { stays.push_back(other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { exits.push_back(other.gameObject().name()); }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        SetPhysics(&physics);
        physics.settings.defaultContactOffset = 0.0f;
    }
    // The body runs before the members are destroyed, so no physics world is current while the
    // objects go.
    ~PhysicsFixture() override { SetPhysics(nullptr); }

    // Sphere and Box build on this but pass no parent; for a child object, call this and add the
    // collider by hand.
    GameObject& Object(const std::string& name, glm::vec3 position = glm::vec3(0.0f), int layer = 0,
                       Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
    SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius,
                           bool trigger = false, int layer = 0) {
        auto& c = Object(name, position, layer).AddComponent<SphereCollider>();
        // Shape and trigger flag are set after the component is added, so they must be in place
        // before the first step.
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                     bool trigger = false, int layer = 0) {
        auto& c = Object(name, position, layer).AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }

    // Declared first so that it outlives the objects (either order is safe; this one is the usual).
    PhysicsWorld physics;
    World world;
};

}  // namespace engine::testing
