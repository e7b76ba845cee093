#pragma once
// ZombieEffectsController: the zombie's hit feedback: the hit particle at every hit and at death,
// and on a hit that leaves it alive a short flash of the hit material and a shake of the model.
#include "battle/battle_context.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"

class ZombieController;

class ZombieEffectsController : public engine::Component {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    engine::Ref<ZombieController> zombieController;
    engine::Ref<engine::Renderer> renderer;
    engine::MaterialPtr hitMaterial;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnGetDamage();
    void OnDeath();

    const engine::MaterialPtr& originalMaterial() const { return _originalMaterial; }

private:
    void TakeOriginalMaterial();
    void PlayHitParticle();

    engine::MaterialPtr _originalMaterial;
    bool _hasOriginal = false;
    bool _listening = false;
    engine::Tween _restore;
};
