#pragma once
// Rigidbody: moves its object by its velocity in every physics step (with gravity unless turned
// off). Colliders on the object and below it move with it and are swept along the step's motion,
// so a fast bullet still meets what it passes within one step. There is no collision response:
// the game only needs trigger contacts.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    glm::vec3 velocity{0.0f};
    // Not moved by velocity or gravity; its colliders are not swept.
    bool isKinematic = false;
    bool useGravity = true;

    // World offset the last physics step moved the object by (zero when it did not move it).
    glm::vec3 lastStepDisplacement() const { return _displacement; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    int _registryIndex = -1;
    glm::vec3 _displacement{0.0f};
    uint64_t _displacementStep = 0;
};

}  // namespace engine
