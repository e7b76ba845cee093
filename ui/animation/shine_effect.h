#pragma once
// ShineEffect: sweeps a highlight across an image by writing its material's shine parameters:
// "_ShineLocation" (0 to 1 across the image), "_ShineWidth", "_ShineColor" and "_ShinePower". The
// material is the one the image names (Graphic::materialName), shared by every image naming it,
// and is written in place; the draw layer reads the parameters through UIMaterial().
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace UI {

// The shared material of UI images by name, made on first use. Null for an empty name.
engine::MaterialPtr UIMaterial(const std::string& name);

class ShineEffect : public engine::Component {
public:
    enum class ShineAnimationType { OnEnableSingle = 0, OnEnableLoop = 1, Manual = 2 };

    static constexpr const char* kShineLocation = "_ShineLocation";
    static constexpr const char* kShineWidth = "_ShineWidth";
    static constexpr const char* kShineColor = "_ShineColor";
    static constexpr const char* kShinePower = "_ShinePower";

    float shineWidth = 0.1f;
    glm::vec4 shineColor{1.0f};
    float shinePower = 0.5f;
    // Sweeps per second.
    float shineSpeed = 1.0f;
    ShineAnimationType shineAnimationType = ShineAnimationType::OnEnableSingle;
    engine::Ease ease = engine::Ease::Linear;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PlayShine(bool isLoop);

    engine::Material* material() const { return _material.get(); }
    bool IsSweeping() const { return _shineTween.IsActive(); }

private:
    void SetLocation(float value);
    void KillSweep();

    engine::MaterialPtr _material;
    engine::Tween _shineTween;
};

}  // namespace UI
