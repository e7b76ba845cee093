#pragma once
// The sprite animations the scenes use, read from assets/sprite_animations.json and checked at
// start-up: every object has a unique name and a list of animations, every animation a unique
// name, a frame rate, a play mode and frames that name sprites the game can paint. The objects
// the screens' builders place are required, so a missing one stops the start with its name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"
#include "ui/animation/sprite_animator.h"

namespace UI {

struct SpriteAnimationSet {
    std::vector<std::shared_ptr<const Tamrel::SpriteAnimator::SpriteAnimationObject>> objects;

    // Null when there is no object of that name.
    std::shared_ptr<const Tamrel::SpriteAnimator::SpriteAnimationObject> Find(
        std::string_view name) const;
};

using KnownSprite = std::function<bool(std::string_view)>;

Game::TuningResult<SpriteAnimationSet> ParseSpriteAnimations(
    std::string_view json, const std::string& file, const KnownSprite& knownSprite,
    const std::vector<std::string>& requiredObjects);

// sprite_animations.json from the folder, checked against the painters the game registers and
// the objects its scenes use.
Game::TuningResult<SpriteAnimationSet> LoadSpriteAnimations(
    const std::filesystem::path& assetsDirectory);

}  // namespace UI
