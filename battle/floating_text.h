#pragma once
// FloatingText: a short-lived label in the world (the gold a kill paid). It holds what the draw
// layer shows: the text, its colour and size, where it hangs in the world, and an offset in
// reference-layout pixels (1080 × 1920) that pop-up animations move. The label's transform scale
// scales the text.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"

class FloatingText : public engine::Component {
public:
    std::string text;
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    float fontSize = 48.0f;
    // Screen labels hang at the world point projected on the screen, moved by `offset` pixels;
    // 3D labels sit at the transform's own world position.
    bool screenSpace = true;
    glm::vec3 worldAnchor{0.0f};
    glm::vec2 offset{0.0f};
};
