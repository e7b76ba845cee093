#pragma once
// ScrollingUVs_Layers: scrolls a texture offset of its object's shared material at a constant
// rate, in game time, in LateUpdate. The material is shared, so every renderer that uses it
// scrolls together (the sky's clouds follow the sky material's "_CloudTex" offset).
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace UI {

inline constexpr const char* kMainTexture = "_MainTex";

class ScrollingUVs_Layers : public engine::Component {  // NOLINT(readability-identifier-naming)
public:
    glm::vec2 uvAnimationRate{1.0f, 0.0f};  // offset per second
    std::string textureName = kMainTexture;
    glm::vec2 uvOffset{0.0f, 0.0f};

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Renderer> _renderer;
};

}  // namespace UI
