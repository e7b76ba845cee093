/*
 * Hands out the current world's registered lights; construction and destruction need no extra
 * steps.
 */
#include "engine/render/light.h"

#include <algorithm>

namespace engine {
Light::Light() = default;
Light::~Light() = default;
const std::vector<Light*>& Light::All() { return WorldRegistry<Light>::Current(); }

}  // namespace engine
