#pragma once
// BoundCalculator: the combined world box of the renderers under a scene object. The blade turret
// sizes its hit volume with it. Inactive parts count too: a turret's model waits inactive on the
// bench, and its size must not depend on that.
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/bounds.h"

namespace engine {
class GameObject;
}

class BoundCalculator {
public:
    // Renderers of every direct child of each object and of everything below them (the objects'
    // own renderers are left out); empty bounds (centre and size zero) when there are none.
    static engine::Bounds GetBounds(const std::vector<engine::GameObject*>& objects);
    // As above for one object, with its own renderer (if any) first.
    static engine::Bounds GetBounds(const engine::GameObject& object);
    // The local scale that would give the object the size x, y, z (y = −1: the smaller of the
    // other two factors). Bounds of zero size give a zero factor, never a division by zero.
    static glm::vec3 SetUnitScale(const engine::GameObject& object, float x, float y, float z);
};
