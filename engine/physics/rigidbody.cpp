/*
 * Keeps a body registered for its lifetime with the world in force at construction.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::Rigidbody() {
    _world = &Physics();
    _world->Register(*this);
}

Rigidbody::~Rigidbody() {
    if (_world) _world->Unregister(*this);
}

}  // namespace engine
