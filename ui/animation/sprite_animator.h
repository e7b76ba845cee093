#pragma once
// SpriteAnimator: frame-by-frame pictures on a UI image (or on a world quad that paints a sprite):
// named animations, each a list of sprite names with a frame rate, looping or played once, from
// assets/sprite_animations.json. The screens' builders place it on images; it starts its first
// animation when enabled and nothing else in the game calls it. Frames advance in game time, in
// LateUpdate. Errors go to the engine's error log and never stop the caller.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material_shaders.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"

namespace Tamrel::SpriteAnimator {

enum class SpriteAnimationType { Looping = 0, PlayOnce = 1 };

struct SpriteAnimation {
    std::string name;  // the lookup key, exact and case-sensitive
    int fps = 10;
    std::vector<std::string> frames;  // sprite names
    SpriteAnimationType type = SpriteAnimationType::Looping;
};

// One asset entry: the animations an animator can play; the first is its default.
struct SpriteAnimationObject {
    std::string name;
    std::vector<SpriteAnimation> spriteAnimations;
};

class SpriteAnimator : public engine::Component {
public:
    bool playAutomatically = true;
    std::shared_ptr<const SpriteAnimationObject> spriteAnimationObject;
    // Where the frames go: a UI image, or else a world renderer's own material.
    engine::Ref<engine::Image> spriteRenderer;
    engine::Ref<engine::Renderer> worldRenderer;

    void OnEnable() override;
    void LateUpdate() override;

    const SpriteAnimation* DefaultAnimation() const;
    bool HasAnimation(std::string_view name) const;
    // Logs "Can't find animation named <name>" when there is none.
    const SpriteAnimation* GetAnimationByName(std::string_view name) const;

    // Play operations return this animator on success, null on failure.
    SpriteAnimator* Play(const SpriteAnimation* animation, int startFrame = 0);
    SpriteAnimator* Play(std::string_view name, int startFrame = 0);
    // Null, changing nothing, when an animation of the same name is already the current one.
    SpriteAnimator* PlayIfNotPlaying(const SpriteAnimation* animation, int startFrame = 0);
    // This animator whenever the name is known, whether or not it restarted.
    SpriteAnimator* PlayIfNotPlaying(std::string_view name, int startFrame = 0);
    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    // Replaces the completion callback; a play operation or ChangeAnimation clears it.
    SpriteAnimator* OnComplete(std::function<void()> onAnimationComplete);
    // Keeps the paused state.
    void ChangeAnimation(const SpriteAnimation* animation);
    void SetCurrentFrame(int frame);

    int GetCurrentFrame() const;
    // Null with no current animation (or one without frames).
    const std::string* GetAnimationFrame() const;
    // Advances by `deltaTime` seconds; the picture to show, or null with no current animation.
    // A play-once animation completes when its last frame has shown for one frame's length
    // (the time reaches the frame count); the callback runs once and is cleared.
    const std::string* UpdateAnimation(float deltaTime);

    const SpriteAnimation* currentAnimation() const {
        return _currentAnimation ? &*_currentAnimation : nullptr;
    }
    float animationTime() const { return _animationTime; }
    bool paused() const { return _paused; }
    bool HasCompletionCallback() const { return static_cast<bool>(_onAnimationComplete); }

private:
    void Show(const std::string& sprite) const;

    std::optional<SpriteAnimation> _currentAnimation;
    float _animationTime = 0.0f;
    bool _paused = false;
    std::function<void()> _onAnimationComplete;
};

}  // namespace Tamrel::SpriteAnimator
