/*
 * Chains the separate sprite, sound recipe and layer name registrations behind one call.
 */
#include "content/content.h"

#include "content/layers.h"
#include "content/sound_recipes.h"
#include "content/sprites.h"

namespace Content {

void RegisterAll() {
    RegisterSprites();
    RegisterSoundRecipes();
    Layers::RegisterLayerNames();
}

}  // namespace Content
