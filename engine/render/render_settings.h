#pragma once
// RenderSettings: the look of the whole scene: sky, ambient light and fog. The battle sets the
// sky material and fog colour from the level's tuning; the draw layer reads them. Each world has
// its own (World::State); the static calls read and set the current world's, and with no world
// they read the defaults and set nothing.
#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace engine {

struct RenderLook {
    MaterialPtr skybox;
    glm::vec4 skyColor{0.45f, 0.62f, 0.85f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    glm::vec4 ambient{0.21f, 0.23f, 0.26f, 1.0f};
};

class RenderSettings {
public:
    static const MaterialPtr& skybox() { return Read().skybox; }
    static void SetSkybox(MaterialPtr material);
    // The sky's colour: the skybox material's colour, or the fallback when there is none.
    static glm::vec4 skyColor() {
        const RenderLook& look = Read();
        return look.skybox ? look.skybox->color : look.skyColor;
    }
    static void SetSkyColor(const glm::vec4& c);

    static bool fog() { return Read().fog; }
    static void SetFog(bool on);
    static glm::vec4 fogColor() { return Read().fogColor; }
    static void SetFogColor(const glm::vec4& c);
    static float fogStartDistance() { return Read().fogStart; }
    static float fogEndDistance() { return Read().fogEnd; }
    static void SetFogDistances(float start, float end);
    static glm::vec4 ambientLight() { return Read().ambient; }
    static void SetAmbientLight(const glm::vec4& c);

    static void Reset();

private:
    static const RenderLook& Read();
    static RenderLook* Write();
};

}  // namespace engine
