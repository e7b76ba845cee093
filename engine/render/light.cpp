/*
 * Lights join a shared list on construction and leave it on destruction, so All() keeps creation
 * order.
 */
#include "engine/render/light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light::Light() { Registry().push_back(this); }
Light::~Light() { std::erase(Registry(), this); }
const std::vector<Light*>& Light::All() { return Registry(); }

}  // namespace engine
