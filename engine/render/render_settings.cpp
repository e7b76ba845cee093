/*
 * Stores sky, fog and ambient values in the current world's RenderLook. Setters write through a
 * pointer that is null without a world, while reads then use defaults.
 */
#include "engine/render/render_settings.h"

#include "engine/core/world.h"

namespace engine {

const RenderLook& RenderSettings::Read() { return World::CurrentStateOrDefault<RenderLook>(); }

RenderLook* RenderSettings::Write() { return World::CurrentState<RenderLook>(); }

void RenderSettings::SetSkybox(MaterialPtr material) {
    // Passing null brings `skyColor` back into use, since a skybox's own colour takes precedence.
    if (RenderLook* look = Write()) look->skybox = std::move(material);
}

void RenderSettings::SetSkyColor(const glm::vec4& c) {
    if (RenderLook* look = Write()) look->skyColor = c;
}

void RenderSettings::SetFog(bool on) {
    if (RenderLook* look = Write()) look->fog = on;
}

void RenderSettings::SetFogColor(const glm::vec4& c) {
    if (RenderLook* look = Write()) look->fogColor = c;
}

void RenderSettings::SetFogDistances(float start, float end) {
    if (RenderLook* look = Write()) {
        look->fogStart = start;
        look->fogEnd = end;
    }
}

void RenderSettings::SetAmbientLight(const glm::vec4& c) {
    if (RenderLook* look = Write()) look->ambient = c;
}

void RenderSettings::Reset() {
    // Also drops this world's share of the skybox material.
    if (RenderLook* look = Write()) *look = RenderLook{};
}

}  // namespace engine
