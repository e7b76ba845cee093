/*
 * Plays frame-by-frame animations by keeping one clock, _animationTime, counted in frames rather
 * than seconds. LateUpdate moves the clock through UpdateAnimation, which turns it into a frame
 * index and a sprite name, and gives that name to Show, which writes it to the UI image or the
 * world material. Play and ChangeAnimation copy the chosen animation into _currentAnimation and
 * reset the clock and the completion callback, so OnComplete has to come after them.
 */
#include "ui/animation/sprite_animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Tamrel::SpriteAnimator {

namespace {

constexpr const char* kNullAnimation = "An null or invalid SpriteAnimation object was passed.";

int FrameCount(const SpriteAnimation& animation) {
    return static_cast<int>(animation.frames.size());
}

void LogNotFound(std::string_view name) {
    engine::Log::Error("Animation with name '", name, "' not found");
}

}  // namespace

void SpriteAnimator::OnEnable() {
    if (!playAutomatically) return;
    if (const SpriteAnimation* first = DefaultAnimation()) {
        Play(first, 0);
    } else {
        engine::Log::Error(
            "PlayAutomatically is set to TRUE but no default animations were found.");
    }
}

void SpriteAnimator::LateUpdate() {
    if (_paused) return;
    // With no target the clock stands still too, so a completion callback does not fire unseen.
    if (!spriteRenderer && !worldRenderer) return;
    if (const std::string* picture = UpdateAnimation(engine::Time::deltaTime())) Show(*picture);
}

void SpriteAnimator::Show(const std::string& sprite) const {
    if (engine::Image* image = spriteRenderer.Get()) {
        if (image->spriteName != sprite) image->spriteName = sprite;
        return;
    }
    if (engine::Renderer* renderer = worldRenderer.Get()) {
        engine::Material& material = renderer->material();
        const std::string_view current = material.shader;
        // Compares in place, without building the joined string on each frame. The length test is
        // needed: without it, sprite "gun" would match a current "big_gun" after the prefix.
        if (current.size() == engine::material_shaders::kSpritePrefix.size() + sprite.size() &&
            current.starts_with(engine::material_shaders::kSpritePrefix) &&
            current.ends_with(sprite)) {
            return;
        }
        material.shader.assign(engine::material_shaders::kSpritePrefix);
        material.shader += sprite;
    }
}

const SpriteAnimation* SpriteAnimator::DefaultAnimation() const {
    if (!spriteAnimationObject || spriteAnimationObject->spriteAnimations.empty()) return nullptr;
    return &spriteAnimationObject->spriteAnimations.front();
}

bool SpriteAnimator::HasAnimation(std::string_view name) const {
    if (!spriteAnimationObject) return false;
    const auto& list = spriteAnimationObject->spriteAnimations;
    return std::any_of(list.begin(), list.end(),
                       [&](const SpriteAnimation& a) { return a.name == name; });
}

const SpriteAnimation* SpriteAnimator::GetAnimationByName(std::string_view name) const {
    if (spriteAnimationObject) {
        for (const SpriteAnimation& a : spriteAnimationObject->spriteAnimations) {
            if (a.name == name) return &a;
        }
    }
    engine::Log::Error("Can't find animation named ", name);
    return nullptr;
}

SpriteAnimator* SpriteAnimator::Play(const SpriteAnimation* animation, int startFrame) {
    if (!animation) {
        engine::Log::Error(kNullAnimation);
        return nullptr;
    }
    _paused = false;
    _animationTime = 0.0f;
    _onAnimationComplete = nullptr;
    // Copied first: `animation` may point into the current one.
    SpriteAnimation next = *animation;
    _currentAnimation = std::move(next);
    // Runs after the copy, as the index is checked against the new animation's frames. A bad
    // startFrame is logged and leaves the clock at 0, so the animation still plays from its first
    // frame.
    SetCurrentFrame(startFrame);
    return this;
}

SpriteAnimator* SpriteAnimator::Play(std::string_view name, int startFrame) {
    // Asked first because GetAnimationByName logs an error of its own; this way a wrong name is
    // logged once.
    if (!HasAnimation(name)) {
        LogNotFound(name);
        return nullptr;
    }
    Play(GetAnimationByName(name), startFrame);
    return this;
}

SpriteAnimator* SpriteAnimator::PlayIfNotPlaying(const SpriteAnimation* animation, int startFrame) {
    if (!animation) {
        engine::Log::Error(kNullAnimation);
        return nullptr;
    }
    // Names are compared because the current animation is a copy with its own address. A finished
    // play-once animation is still the current one, so asking for it here does not replay it.
    if (_currentAnimation && _currentAnimation->name == animation->name) return nullptr;
    return Play(animation, startFrame);
}

SpriteAnimator* SpriteAnimator::PlayIfNotPlaying(std::string_view name, int startFrame) {
    if (!HasAnimation(name)) {
        LogNotFound(name);
        return nullptr;
    }
    PlayIfNotPlaying(GetAnimationByName(name), startFrame);
    return this;
}

SpriteAnimator* SpriteAnimator::OnComplete(std::function<void()> onAnimationComplete) {
    _onAnimationComplete = std::move(onAnimationComplete);
    return this;
}

void SpriteAnimator::ChangeAnimation(const SpriteAnimation* animation) {
    _animationTime = 0.0f;
    _onAnimationComplete = nullptr;
    if (animation) {
        SpriteAnimation next = *animation;
        _currentAnimation = std::move(next);
    } else {
        // UpdateAnimation then returns null, so the last picture shown stays.
        _currentAnimation.reset();
    }
}

void SpriteAnimator::SetCurrentFrame(int frame) {
    const int count = _currentAnimation ? FrameCount(*_currentAnimation) : 0;
    // With no current animation the count is 0 and no index passes. A refused index leaves the
    // clock as it was.
    if (frame < 0 || frame >= count) {
        engine::Log::Error("Invalid frame index ", frame, " for animation '",
                           _currentAnimation ? _currentAnimation->name : std::string(), "' with ",
                           count, " frames");
        return;
    }
    _animationTime = static_cast<float>(frame);
}

// With 4 frames and the clock at 5.5, a play-once animation gives min(5, 3) = 3, its last frame,
// and a loop gives 5 % 4 = 1. An empty loop skips the modulo, which would divide by zero.
int SpriteAnimator::GetCurrentFrame() const {
    if (!_currentAnimation) return 0;
    const int count = FrameCount(*_currentAnimation);
    const int whole = static_cast<int>(std::trunc(_animationTime));
    switch (_currentAnimation->type) {
        case SpriteAnimationType::PlayOnce:
            return std::min(whole, count - 1);
        case SpriteAnimationType::Looping:
            return count == 0 ? whole : whole % count;
    }
    return 0;
}

const std::string* SpriteAnimator::GetAnimationFrame() const {
    if (!_currentAnimation) return nullptr;
    const int frame = GetCurrentFrame();
    if (frame < 0 || frame >= FrameCount(*_currentAnimation)) return nullptr;
    // Points into _currentAnimation, so it is good only until the next play or change.
    return &_currentAnimation->frames[static_cast<size_t>(frame)];
}

const std::string* SpriteAnimator::UpdateAnimation(float deltaTime) {
    if (!_currentAnimation) return nullptr;
    // At 10 fps a step of 0.25 s adds 2.5, so a slow game frame skips pictures rather than slowing
    // the animation.
    _animationTime += static_cast<float>(_currentAnimation->fps) * deltaTime;
    const auto count = static_cast<float>(FrameCount(*_currentAnimation));
    if (_animationTime >= count) {
        if (_onAnimationComplete) {
            // Taken out before the call: the callback may set the next one or start another
            // animation.
            std::function<void()> callback = std::move(_onAnimationComplete);
            // A moved-from std::function is left in an unspecified state, so it is cleared
            // explicitly.
            _onAnimationComplete = nullptr;
            callback();
            // The callback may have called ChangeAnimation(nullptr), and the code below
            // dereferences the current animation.
            if (!_currentAnimation) return nullptr;
        }
        // A loop's time is kept below its length so a menu left open for days keeps its pace;
        // the frame shown is the same.
        if (_currentAnimation->type == SpriteAnimationType::Looping && count > 0.0f &&
            _animationTime >= count) {
            // With 4 frames a clock of 9.5 becomes 1.5: frame 1 either way, as 9 % 4 = 1.
            _animationTime = std::fmod(_animationTime, count);
        }
    }
    return GetAnimationFrame();
}

}  // namespace Tamrel::SpriteAnimator
