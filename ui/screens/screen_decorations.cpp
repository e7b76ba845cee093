/*
 * Adds motion to objects that already exist, finding them by name, and creates the tower flags and
 * the cloud carrier itself. Two kinds of motion are combined: sprite frames through PlaySprites,
 * which does nothing when the set lacks the animation, and curves on an AutoAnimation, which need
 * no asset. A child that is not found is skipped, so renaming an object in a builder silently
 * drops its decoration.
 */
#include "ui/screens/screen_decorations.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/material_shaders.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "ui/animation/auto_animation.h"
#include "ui/animation/scrolling_uvs_layers.h"
#include "ui/animation/sprite_animator.h"

namespace UI {

namespace {

using Tamrel::SpriteAnimator::SpriteAnimator;

// These names are both looked up in the animation set and returned by DecorationAnimationObjects.
// A new sprite decoration needs its name in that list too, or the set is not required to have it.
constexpr const char* kLoadingCoin = "loadingCoin";
constexpr const char* kFeatureBadge = "featureBadge";
constexpr const char* kTowerFlag = "towerFlag";

// Up and back over one cycle, flat at both turns.
engine::AnimationCurve Swing(float amount) {
    // With an amount of 10 the curve reads 0 at time 0, 10 at 0.5 and 0 again at 1. Start and end
    // agree in value and slope, so a loop shows no jump.
    return engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, amount, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

// Adds an animator only if the set has the named animation. The frames go to the object's Image if
// it has one, otherwise to its Renderer, so that component must be added before this call.
void PlaySprites(engine::GameObject& object, const SpriteAnimationSet& animations,
                 const char* name) {
    auto asset = animations.Find(name);
    if (!asset) return;
    auto& animator = object.AddComponent<SpriteAnimator>();
    animator.spriteAnimationObject = std::move(asset);
    if (auto* image = object.GetComponent<engine::Image>()) {
        animator.spriteRenderer = image;
    } else {
        animator.worldRenderer = object.GetComponent<engine::Renderer>();
    }
}

// A gentle rise and fall in local y, from where the layout put it. It starts before its first
// frame and keeps that start pose: an enable-time start would take a pose caught mid-cycle by a
// hidden screen as its new rest. Neighbours get different paces so they drift out of step.
AutoAnimation& Float(engine::GameObject& object, float height, float cyclesPerSecond) {
    auto& anim = object.AddComponent<AutoAnimation>();
    anim.position.animVector = AnimData::Y;
    anim.position.y = Swing(height);
    anim.applyRootMotion = true;
    anim.animationMode = AutoAnimation::AnimationMode::Loop;
    anim.speed = cyclesPerSecond;
    return anim;
}

// The badge's frames are painted in its red, so the image's own tint goes.
void PulseBadge(engine::Transform* badge, const SpriteAnimationSet& animations) {
    // The set is checked before the tint is cleared: without the animation the badge keeps its
    // plain image, which still needs its colour.
    if (!badge || !animations.Find(kFeatureBadge)) return;
    if (auto* image = badge->gameObject().GetComponent<engine::Image>()) {
        image->color = glm::vec4(1.0f);
    }
    PlaySprites(badge->gameObject(), animations, kFeatureBadge);
}

// Only the icon child floats; the button itself, and so its touch area, stays where it is.
void FeatureButton(engine::Transform* button, const SpriteAnimationSet& animations,
                   float cyclesPerSecond) {
    if (!button) return;
    if (engine::Transform* icon = button->Find("Icon")) {
        Float(icon->gameObject(), 10.0f, cyclesPerSecond);
    }
    PulseBadge(button->Find("Badge"), animations);
}

}  // namespace

std::vector<std::string> DecorationAnimationObjects() {
    return {kLoadingCoin, kFeatureBadge, kTowerFlag};
}

void DecorateScreens(const Screens& screens, const SpriteAnimationSet& animations) {
    if (Panels::LoadingPanel* loading = screens.loading.Get()) {
        if (engine::Transform* coin = loading->transform().Find("Coin")) {
            PlaySprites(coin->gameObject(), animations, kLoadingCoin);
            auto& bob = Float(coin->gameObject(), 24.0f, 0.8f);
            // PingPong plays the curve forwards and then backwards, so Float's up-and-down swing
            // is replaced by a single rise from 0 to 24; the way back supplies the fall. With the
            // swing left in, each pass would hold a whole bob.
            bob.animationMode = AutoAnimation::AnimationMode::PingPong;
            bob.position.y = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 24.0f);
        }
    }
    MainMenu* mainMenu = screens.mainMenu.Get();
    if (!mainMenu) return;
    engine::Transform& menu = mainMenu->transform();
    FeatureButton(menu.Find("dailyMissionsButton"), animations, 0.45f);
    FeatureButton(menu.Find("loginRewardsButton"), animations, 0.38f);
    if (engine::Transform* wheel = menu.Find("wheelButton")) {
        if (engine::Transform* star = wheel->Find("WheelStar")) {
            auto& turn = star->gameObject().AddComponent<AutoAnimation>();
            turn.rotation.animVector = AnimData::Z;
            // A full turn ends at the angle it began with, so the loop has no visible seam. The
            // rate is constant, since easing would make the star hesitate once per turn.
            turn.rotation.z = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, -360.0f);
            turn.applyRootMotion = true;
            turn.animationMode = AutoAnimation::AnimationMode::Loop;
            turn.speed = 0.15f;
        }
        // The wheel does not go through FeatureButton: its star turns instead of floating, and its
        // badge has another name.
        PulseBadge(wheel->Find("wheelBadge"), animations);
    }
    if (engine::Transform* start = menu.Find("startBattleButton")) {
        if (engine::Transform* icon = start->Find("PlayIcon")) {
            auto& pulse = icon->gameObject().AddComponent<AutoAnimation>();
            pulse.scale.animVector = AnimData::All;
            // All axes share one curve, so the icon keeps its proportions while it swells to 1.18
            // and returns to 1.
            pulse.scale.allAnim = engine::AnimationCurve(
                {{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.18f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
            pulse.applyRootMotion = true;
            pulse.animationMode = AutoAnimation::AnimationMode::Loop;
            pulse.speed = 0.9f;
        }
    }
}

void DecorateTower(engine::Transform& parent, const engine::Transform& wall,
                   const SpriteAnimationSet& animations) {
    // The wall's rendered bounds place the flags, so they follow a wall of another size or
    // position. Centre plus and minus extents gives the two opposite corners.
    const engine::Bounds top = engine::GetRendererBounds(wall.gameObject());
    const glm::vec3 max = top.center + top.extents;
    const glm::vec3 min = top.center - top.extents;
    constexpr float kSize = 1.7f;
    for (const float side : {-1.0f, 1.0f}) {
        engine::GameObject& flag =
            engine::GameObject::Create(side < 0.0f ? "TowerFlagLeft" : "TowerFlagRight", &parent);
        // Each flag is set in from its own edge by 1.7 * 0.45 = 0.765. For a wall from x = -5 to 5
        // the flags stand at -4.235 and 4.235, 0.935 above the top and 0.05 beyond the lowest z.
        const float x = side < 0.0f ? min.x + kSize * 0.45f : max.x - kSize * 0.45f;
        flag.transform().SetPosition({x, max.y + kSize * 0.55f, min.z - 0.05f});
        auto& quad = flag.AddComponent<engine::Renderer>();
        quad.shape = engine::RenderShape::Quad;
        quad.localSize = {kSize, kSize, 0.0f};
        quad.castShadows = false;
        // Its own material: the animator writes the frame into it.
        quad.SetSharedMaterial(std::make_shared<engine::Material>(flag.name()));
        PlaySprites(flag, animations, kTowerFlag);
        auto& hoist = flag.AddComponent<AutoAnimation>();
        hoist.position.animVector = AnimData::Y;
        // The offset runs from one flag size below the final place up to 0, so the flag ends where
        // SetPosition put it.
        hoist.position.y = engine::AnimationCurve::EaseInOut(0.0f, -kSize, 1.0f, 0.0f);
        hoist.applyRootMotion = true;
        hoist.animationMode = AutoAnimation::AnimationMode::Default;
        hoist.speed = 0.7f;
        hoist.startTime = AutoAnimation::StartTime::OnGameStarted;
        // Lowered at once, raised after a short wait of real time, each flag its own.
        hoist.randomStart = true;
        hoist.startRange = {0.1f, 0.6f};
    }
}

void DecorateSky(engine::Transform& parent) {
    engine::GameObject& sky = engine::GameObject::Create("SkyClouds", &parent);
    auto& carrier = sky.AddComponent<engine::Renderer>();
    carrier.castShadows = false;
    auto material = std::make_shared<engine::Material>("clouds");
    material->shader = engine::material_shaders::kClouds;
    carrier.SetSharedMaterial(std::move(material));
    auto& scroll = sky.AddComponent<ScrollingUVs_Layers>();
    scroll.textureName = engine::material_shaders::kCloudTexture;
    // The offset moves along the first texture axis only; the second component of 0 keeps the
    // clouds from drifting across it.
    scroll.uvAnimationRate = {1.0f, 0.0f};
}

}  // namespace UI
