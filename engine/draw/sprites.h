#pragma once
// Sprites by name, painted from shapes so a game can ship no image files. UI images and world
// objects name what they show; a painter draws it fitted into a box, keeping it square. The
// registry starts empty: the game registers its painters at start-up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/box.h"
#include "engine/draw/color.h"
#include "engine/draw/draw_list.h"

namespace engine {

// Draws into the unit square (0,0)-(1,1); the draw list's transform maps it onto the box.
using SpritePainter = std::function<void(DrawList&)>;

class Sprites {
public:
    static bool Has(std::string_view name);
    // False (and draws nothing) for an unknown name. The tint multiplies every colour.
    static bool Draw(DrawList& dl, std::string_view name, const Box& box,
                     Color tint = Color::White());
    // Replaces a painter of the same name.
    static void Register(std::string name, SpritePainter painter);
    static std::vector<std::string> Names();
};

}  // namespace engine
