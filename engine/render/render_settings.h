#pragma once
// RenderSettings: the look of the whole scene: sky, ambient light and fog. The battle sets the
// sky material and fog colour from the level's tuning; the draw layer reads them.
#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace engine {

class RenderSettings {
public:
    static const MaterialPtr& skybox() { return _skybox; }
    static void SetSkybox(MaterialPtr material) { _skybox = std::move(material); }
    // The sky's colour: the skybox material's colour, or the fallback when there is none.
    static glm::vec4 skyColor() { return _skybox ? _skybox->color : _skyColor; }
    static void SetSkyColor(const glm::vec4& c) { _skyColor = c; }

    static bool fog() { return _fog; }
    static void SetFog(bool on) { _fog = on; }
    static glm::vec4 fogColor() { return _fogColor; }
    static void SetFogColor(const glm::vec4& c) { _fogColor = c; }
    static float fogStartDistance() { return _fogStart; }
    static float fogEndDistance() { return _fogEnd; }
    static void SetFogDistances(float start, float end) {
        _fogStart = start;
        _fogEnd = end;
    }
    static glm::vec4 ambientLight() { return _ambient; }
    static void SetAmbientLight(const glm::vec4& c) { _ambient = c; }

    static void Reset();

private:
    static inline MaterialPtr _skybox;
    static inline glm::vec4 _skyColor{0.45f, 0.62f, 0.85f, 1.0f};
    static inline bool _fog = false;
    static inline glm::vec4 _fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float _fogStart = 0.0f;
    static inline float _fogEnd = 300.0f;
    static inline glm::vec4 _ambient{0.21f, 0.23f, 0.26f, 1.0f};
};

}  // namespace engine
