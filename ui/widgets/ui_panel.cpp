/*
 * Runs the show and hide sequence of a screen, along with its slide and its fade. ShowPanel and
 * HidePanel set the flag first, then run the virtual step, then raise the event, so listeners
 * already see the new IsShown and the finished step. Input is governed by the canvas group's two
 * flags, which the base steps switch together.
 */
#include "ui/widgets/ui_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace UI {

engine::CanvasGroup* UIPanel::canvasGroup() {
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
    return _canvasGroup.Get();
}

void UIPanel::ShowPanel() {
    _isShown = true;
    OnShowPanel();
    OnPanelShown.Raise();
}

void UIPanel::HidePanel(bool faded) {
    _isShown = false;
    OnHidePanel(faded);
    OnPanelHidden.Raise();
}

void UIPanel::OnShowPanel() {
    gameObject().SetActive(true);
    // The base hide step turned the group's input off, so each show has to turn it back on.
    SetInteractions();
}

void UIPanel::OnHidePanel(bool) {
    if (engine::CanvasGroup* group = canvasGroup()) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    gameObject().SetActive(false);
}

void UIPanel::SetInteractions() {
    if (engine::CanvasGroup* group = canvasGroup()) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void UIPanel::MovePanel(UIMoveDirection direction) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float w = rect->rect().width();
    float from = 0.0f;
    float to = 0.0f;
    switch (direction) {
        case UIMoveDirection::LeftIn:
            from = -w;
            break;
        case UIMoveDirection::RightIn:
            from = w;
            break;
        case UIMoveDirection::LeftOut:
            to = -w;
            break;
        case UIMoveDirection::RightOut:
            to = w;
            break;
    }
    engine::Ref<engine::RectTransform> ref = rect;
    engine::tween::Value<float>(from, to, kMoveDuration, [ref](float e) {
        // The tweened value is negated: at a width of 1000, LeftIn runs e from -1000 to 0, so x
        // goes from 1000 to 0. The captured Ref lets the callback skip a rectangle that is gone.
        if (ref) ref->SetAnchoredPosition(glm::vec2(-e, 0.0f));
    }).SetTarget(rect->Id());
}

engine::Routine UIPanel::SetAlpha(float target, float delay) {
    if (delay != 0.0f) co_await engine::WaitForSeconds{delay};
    engine::CanvasGroup* group = canvasGroup();
    if (!group) co_return;
    // Read after the delay, so the fade starts from the alpha of that moment.
    const float start = group->alpha;
    const float distance = target - start;
    float time = 0.0f;
    while (time < fadeDuration) {
        // From 1 to 0 over 0.2 s, at 0.05 s this gives 1 + 0.25 * -1 = 0.75. A zero fadeDuration
        // never enters the loop, so nothing is divided by it.
        group->alpha = start + time / fadeDuration * distance;
        time += engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    if (target == 1.0f) SetInteractions();
    // The loop ends without writing the end value, so it is set exactly here.
    group->alpha = target;
}

}  // namespace UI
