#pragma once
// CanvasGroup: fades and switches off interaction for a whole subtree. Effective values are
// inherited down the hierarchy: alphas multiply, interactable and blocksRaycasts AND together,
// and a group with ignoreParentGroups starts afresh. A disabled group counts as absent.
#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effective {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on the object and its parents add up to.
    static Effective EffectiveFor(const GameObject& object);
    // Folds the groups of one object into values inherited from its parent.
    static Effective Apply(const GameObject& object, Effective inherited);
};

}  // namespace engine
