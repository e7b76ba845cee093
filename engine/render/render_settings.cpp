/*
 * Puts the shared scene look back to the header's starting values, releasing this class's skybox
 * reference.
 */
#include "engine/render/render_settings.h"

namespace engine {

void RenderSettings::Reset() {
    _skybox.reset();
    _skyColor = {0.45f, 0.62f, 0.85f, 1.0f};
    _fog = false;
    _fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    _fogStart = 0.0f;
    _fogEnd = 300.0f;
    _ambient = {0.21f, 0.23f, 0.26f, 1.0f};
}

}  // namespace engine
