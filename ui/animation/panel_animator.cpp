/*
 * Scales a list of transforms up from zero, each starting a little after the one before, while a
 * separate delayed call reports the end. The transforms and their original scales lie in two
 * vectors matched by index, filled on the first opening and reused after that.
 */
#include "ui/animation/panel_animator.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace UI {

void PanelAnimator::SetTransforms() {
    if (autoSelectAnimatedObjects) {
        animatedTransforms.clear();
        for (engine::Transform* child : transform().children()) {
            const engine::GameObject& go = child->gameObject();
            if (go.GetComponent<engine::Image>() || go.GetComponent<engine::Text>()) {
                animatedTransforms.emplace_back(child);
            }
        }
    }
    _animatedTransformOriginalScales.clear();
    for (const auto& ref : animatedTransforms) {
        // An empty reference still adds an entry, so that the indexes of both vectors stay
        // matched.
        _animatedTransformOriginalScales.push_back(ref ? ref->localScale() : glm::vec3(1.0f));
    }
    _didSetTransforms = true;
}

void PanelAnimator::AnimatePanelOpen(std::function<void()> onComplete) {
    if (!_didSetTransforms) SetTransforms();
    const size_t n = animatedTransforms.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* t = animatedTransforms[i].Get();
        if (!t) continue;
        const float duration =
            i + 1 == n ? individualAnimationDuration * 1.5f : individualAnimationDuration;
        t->SetLocalScale(glm::vec3(0.0f));
        engine::tween::LocalScale(*t, _animatedTransformOriginalScales[i], duration)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(delayBetweenAnimations * static_cast<float>(i));
    }
    engine::Ref<PanelAnimator> self = this;
    // With the default times and three children this is 1.0 s: the last child starts at 0.4 s and
    // takes 0.6 s.
    const float end = individualAnimationDuration + delayBetweenAnimations * static_cast<float>(n);
    engine::tween::DelayedCall(end, [self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        // Checked only after onComplete, which may itself have destroyed the panel.
        if (self) self->OnAnimationFinished.Raise();
    }).SetTarget(Id());
}

}  // namespace UI
