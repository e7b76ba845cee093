#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.h"

namespace engine {

CanvasGroup::Effective CanvasGroup::Apply(const GameObject& object, Effective inherited) {
    // CanvasGroup is final, so the address of its type record finds it: buttons ask for their
    // groups every frame, and a dynamic_cast per component of every ancestor compares names.
    const std::type_info& wanted = typeid(CanvasGroup);
    for (const auto& c : object.components()) {
        const Component& component = *c;
        if (&typeid(component) != &wanted) continue;
        const auto* group = static_cast<const CanvasGroup*>(&component);
        if (!group->enabled()) continue;
        if (group->ignoreParentGroups) inherited = Effective{};
        inherited.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        inherited.interactable = inherited.interactable && group->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    return inherited;
}

CanvasGroup::Effective CanvasGroup::EffectiveFor(const GameObject& object) {
    // Fold from the top so that ignoreParentGroups cuts off what is above it.
    const Transform* parent = object.transform().parent();
    return Apply(object, parent ? EffectiveFor(parent->gameObject()) : Effective{});
}

}  // namespace engine
