#pragma once
// The scenes' moving decorations, placed on objects the builders made: the loading screen's
// spinning coin, the main menu's feature buttons (floating icons, pulsing claim badges), the pulse
// of PLAY's icon, the waving flags on the tower and the sky's drifting clouds. Decoration only:
// nothing reads them, and they draw no number from the battle's random.
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "ui/animation/sprite_animation_set.h"
#include "ui/screens/screens_builder.h"

namespace UI {

// The sprite-animation objects these decorations play; the animation asset must have each.
std::vector<std::string> DecorationAnimationObjects();

// Sprite animations are placed only where the set has their object (a set built without the
// asset has none); the curve animations are always placed.
void DecorateScreens(const Screens& screens, const SpriteAnimationSet& animations);

// Two flags on the corners of the tower's top, above `wall`, under `parent`; they are hoisted at
// each battle start.
void DecorateTower(engine::Transform& parent, const engine::Transform& wall,
                   const SpriteAnimationSet& animations);

// The sky's clouds: an object whose renderer carries the shared clouds material (see
// engine/render/material_shaders.h), its cloud offset scrolled at the clouds' old pace.
void DecorateSky(engine::Transform& parent);

}  // namespace UI
