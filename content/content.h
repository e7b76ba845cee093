#pragma once
// Puts the game's content into the engine's registries: sprites, sound recipes and layer names.
// Runs where the scene is built, before anything looks a name up; running it again changes
// nothing.

namespace Content {

void RegisterAll();

}  // namespace Content
