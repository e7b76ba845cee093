/*
 * Switches a menu tab between its wide and its narrow look, either through tweens or at once. Both
 * ways set the same three things: the width, the icon's height and the caption's scale.
 */
#include "ui/bottom_menu_button.h"

#include "engine/core/transform.h"

namespace UI {

void BottomMenuButton::Awake() {
    // The width to return to is measured here, before any widening. Without a rectTransform it
    // stays 0, and Hide would shrink the tab to nothing.
    if (engine::RectTransform* rect = rectTransform.Get()) _startWidth = rect->rect().width();
}

void BottomMenuButton::Show() {
    _showTween.Kill();
    _showTween = Animate(preferredWidth, kIconLift, 1.0f);
}

void BottomMenuButton::Hide() {
    _hideTween.Kill();
    _hideTween = Animate(_startWidth, 0.0f, 0.0f);
}

void BottomMenuButton::ShowStatic() {
    SetWidth(preferredWidth);
    SetIconY(kIconLift);
    SetCaptionScale(1.0f);
}

void BottomMenuButton::HideStatic() {
    SetWidth(_startWidth);
    SetIconY(0.0f);
    SetCaptionScale(0.0f);
}

engine::Sequence BottomMenuButton::Animate(float width, float iconY, float captionScale) {
    engine::Sequence sequence = engine::tween::NewSequence();
    engine::Ref<BottomMenuButton> self = this;
    const engine::LayoutElement* element = layoutElement.Get();
    // Starts from the present width rather than the resting one, so a tab caught halfway through a
    // change goes on without a jump.
    const float fromWidth = element ? element->preferredWidth : _startWidth;
    // The width tween is appended and the others joined to it, so all run side by side for
    // transitionDuration. The callback holds a Ref and tests it on each step, because the tab may
    // be destroyed while the tween still runs.
    sequence.Append(
        engine::tween::Value<float>(fromWidth, width, transitionDuration, [self](float w) {
            if (self) self->SetWidth(w);
        }).SetTarget(Id()));
    if (engine::Image* image = icon.Get()) {
        engine::Transform& t = image->transform();
        const glm::vec3 at = t.localPosition();
        sequence.Join(engine::tween::LocalMove(t, {at.x, iconY, at.z}, transitionDuration));
    }
    if (engine::Text* caption = infoText.Get()) {
        sequence.Join(
            engine::tween::LocalScale(caption->transform(), captionScale, transitionDuration));
    }
    sequence.SetTarget(Id());
    return sequence;
}

void BottomMenuButton::SetWidth(float width) const {
    if (engine::LayoutElement* element = layoutElement.Get()) element->SetPreferredWidth(width);
    // The mask gets the same width in the same call, so the two never drift apart during a tween.
    if (engine::LayoutElement* m = mask.Get()) m->SetPreferredWidth(width);
}

void BottomMenuButton::SetIconY(float y) const {
    if (engine::Image* image = icon.Get()) {
        engine::Transform& t = image->transform();
        const glm::vec3 at = t.localPosition();
        t.SetLocalPosition({at.x, y, at.z});
    }
}

void BottomMenuButton::SetCaptionScale(float scale) const {
    if (engine::Text* caption = infoText.Get())
        caption->transform().SetLocalScale(glm::vec3(scale));
}

}  // namespace UI
