/*
 * Adds rate times frame time to an offset and writes it to the shared material of the renderer
 * found in Start. The offset also grows while the renderer is disabled.
 */
#include "ui/animation/scrolling_uvs_layers.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace UI {

void ScrollingUVs_Layers::Start() { _renderer = GetComponent<engine::Renderer>(); }

void ScrollingUVs_Layers::LateUpdate() {
    uvOffset += uvAnimationRate * engine::Time::deltaTime();
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer || !renderer->enabled()) return;
    if (const engine::MaterialPtr& shared = renderer->sharedMaterial()) {
        shared->SetTextureOffset(textureName, uvOffset);
    }
}

}  // namespace UI
