#pragma once
// Light: the scene's sun or a lamp. The draw layer reads colour, intensity and whether it casts
// shadows; the quality presets change `shadows`.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world_registry.h"

namespace engine {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    LightShadows shadows = LightShadows::Hard;
    float shadowStrength = 1.0f;

    static const std::vector<Light*>& All();

private:
    RegistryEntry<Light> _entry{this};  // in the world it was made in
};

}  // namespace engine
