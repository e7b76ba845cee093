/*
 * Moves a shine across an image by tweening one material value from 0 to 1. Awake gets the
 * material by name from a shared cache, Start writes the look into it, and OnEnable begins the
 * sweep unless the type is Manual. Without an image there is no material, and the writes are
 * skipped.
 */
#include "ui/animation/shine_effect.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace UI {

// The cache keeps each material until the program ends. Images with the same material name share
// one material, and with it the position of the shine.
engine::MaterialPtr UIMaterial(const std::string& name) {
    static std::map<std::string, engine::MaterialPtr, std::less<>> materials;
    if (name.empty()) return nullptr;
    auto& slot = materials[name];
    if (!slot) {
        slot = std::make_shared<engine::Material>(name);
        slot->shader = "ui_shine";
    }
    return slot;
}

void ShineEffect::Awake() {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    // An image without a material of its own gets one, so the sweep has something to write to.
    if (image->materialName.empty()) image->materialName = "shine_" + gameObject().name();
    _material = UIMaterial(image->materialName);
}

void ShineEffect::Start() {
    if (!_material) return;
    _material->SetFloat(kShineWidth, shineWidth);
    _material->SetColor(kShineColor, shineColor);
    _material->SetFloat(kShinePower, shinePower);
}

void ShineEffect::OnEnable() {
    // A loop goes on through OnDisable, so it is ended here; otherwise two sweeps would write the
    // same location.
    KillSweep();
    switch (shineAnimationType) {
        case ShineAnimationType::OnEnableSingle:
            PlayShine(false);
            break;
        case ShineAnimationType::OnEnableLoop:
            PlayShine(true);
            break;
        case ShineAnimationType::Manual:
            break;
    }
}

void ShineEffect::OnDisable() {
    if (shineAnimationType == ShineAnimationType::OnEnableSingle) KillSweep();
}

void ShineEffect::OnDestroy() { _shineTween.Kill(); }

void ShineEffect::PlayShine(bool isLoop) {
    // A speed of 2 gives half a second; zero or less falls back to one second and avoids the
    // division.
    const float duration = shineSpeed > 0.0f ? 1.0f / shineSpeed : 1.0f;
    engine::Ref<ShineEffect> self = this;
    _shineTween = engine::tween::Value<float>(0.0f, 1.0f, duration,
                                              [self](float v) {
                                                  if (self) self->SetLocation(v);
                                              })
                      .SetEase(ease)
                      .SetLoops(isLoop ? -1 : 1, engine::LoopType::Restart)
                      .SetTarget(Id());
}

void ShineEffect::SetLocation(float value) {
    if (_material) _material->SetFloat(kShineLocation, value);
}

void ShineEffect::KillSweep() {
    if (!_shineTween.IsActive()) return;
    _shineTween.Kill();
    // Put back to the start, so that a sweep cut short does not leave its shine standing on the
    // image.
    SetLocation(0.0f);
}

}  // namespace UI
