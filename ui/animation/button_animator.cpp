/*
 * Tweens a button's scale on press and release, and resizes a child hit area against it on each
 * tween update. Awake has to come first, since it stores the resting scale and size that the later
 * steps count from. Each handler kills the transform's running tween before it starts its own, so
 * a press and a release never pull the scale in two directions.
 */
#include "ui/animation/button_animator.h"

#include "engine/core/game_object.h"
#include "engine/platform/haptics.h"
#include "engine/tween/tween.h"

namespace UI {

void ButtonAnimator::Awake() {
    _button = GetComponent<engine::Button>();
    _rectTransform = GetComponent<engine::RectTransform>();
    _originalScale = transform().localScale();
    // Without a rect there is no hit area; the scaling still works and ResizeClickableArea returns
    // early.
    if (!_rectTransform) return;
    _originalSizeDelta = _rectTransform->rect().size;

    engine::GameObject& area = engine::GameObject::Create("ClickableArea", &transform());
    auto& rect = area.AddComponent<engine::RectTransform>();
    area.transform().SetPosition(transform().position());
    area.transform().SetLocalScale(glm::vec3(1.0f));
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta(_originalSizeDelta);
    auto& image = area.AddComponent<engine::Image>();
    image.color = glm::vec4(0.0f);
    _clickableArea = &image;
}

bool ButtonAnimator::CanAnimate() const {
    const engine::Button* button = _button.Get();
    return button && button->isActiveAndEnabled() && button->IsInteractable();
}

void ButtonAnimator::OnPointerDown(engine::PointerEventData&) {
    if (!CanAnimate()) return;
    engine::tween::Kill(transform().Id());
    // The callback can outlive the component, so it holds a reference that it checks instead of a
    // bare this.
    engine::Ref<ButtonAnimator> self = this;
    // The target counts from the resting scale, so quick taps do not compound: 0.8 each time,
    // never 0.64.
    engine::tween::LocalScale(transform(), _originalScale * buttonScaleOnPointerDown,
                              kPressDuration)
        .SetEase(engine::Ease::OutBack)
        .OnUpdate([self] {
            if (self) self->ResizeClickableArea();
        });
    engine::HapticsService().Play(engine::HapticType::LightImpact);
}

void ButtonAnimator::OnPointerUp(engine::PointerEventData&) {
    if (!CanAnimate()) return;
    engine::tween::Kill(transform().Id());
    engine::Ref<ButtonAnimator> self = this;
    engine::tween::LocalScale(transform(), _originalScale, kPressDuration)
        .SetEase(engine::Ease::OutBounce)
        .OnUpdate([self] {
            if (self) self->ResizeClickableArea();
        });
}

void ButtonAnimator::ResizeClickableArea() {
    engine::Image* image = _clickableArea.Get();
    if (!image) return;
    const float current = glm::length(transform().localScale());
    if (current <= 0.0f) return;
    // The area inherits the button's scale, so its size grows by the inverse: at 0.8 the factor is
    // 1.25, and 100 units become 125, which show as 100.
    const float factor = glm::length(_originalScale) / current;
    image->GetComponent<engine::RectTransform>()->SetSizeDelta(_originalSizeDelta * factor);
}

}  // namespace UI
