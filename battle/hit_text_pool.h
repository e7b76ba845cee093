#pragma once
// HitTextPool: floating labels of the battle. PlayTextSimple pops up the gold a killed zombie paid
// above it on the screen; PlayText is a 3D variant facing the camera. Pre-fills when created; a
// label goes back by itself after half a second.
#include <string>
#include "battle/battle_context.h"

#include <glm/glm.hpp>

#include "battle/floating_text.h"
#include "battle/generic_pool.h"

class HitTextPool : public GenericPool<FloatingText> {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    // Money text of a value (the game's number-to-text routine with two decimals and a "$").
    using NumberFormatter = std::string (*)(float value);

    static constexpr float kShowTime = 0.5f;

    glm::vec4 weakColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 strongColor{1.0f, 0.2f, 0.1f, 1.0f};
    // Where screen labels hang while shown; the pool's parent when unset.
    engine::Ref<engine::Transform> rect;
    int minValue = 5;
    int maxValue = 20;
    int valueMultiplier = 1000;

    void Awake() override { SetUp(); }
    void Start() override { SetUp(); }

    void PlayTextSimple(const glm::vec3& position, float value);
    void PlayText(const glm::vec3& position, float value);

    // The battlefield builder installs the game's number-to-text routine; without one a plain
    // form is used.
    NumberFormatter numberFormatter = nullptr;
    std::string FormatValue(float value) const;

    // The parent variant: moves the label under `parent` first, then sets its scale.
    FloatingText* GetObjectFromPool(engine::Transform* parent) override;
    using GenericPool<FloatingText>::GetObjectFromPool;

protected:
    bool ResendResets() const override { return false; }

private:
    // A label's life starts clean: no animation left over from its last showing.
    void Clean(FloatingText& label);
};
