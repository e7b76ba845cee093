/*
 * Moves a tab between its wide and its resting look by driving the width, the icon's height and
 * the caption's scale together. Show and Hide build their sequence in Animate, while the static
 * pair writes the end values through the three setters. Awake must run before a tab is hidden,
 * because it measures the resting width that Hide and HideStatic return to.
 */
#include "ui/menu/bottom_menu_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/pointer_event_data.h"

#include "engine/core/transform.h"

namespace UI {

void BottomMenuButton::Awake() {
    if (engine::RectTransform* rect = rectTransform.Get()) _startWidth = rect->rect().width();
}

void BottomMenuButton::Show() {
    // Ends an earlier Show, so that two of them do not drive the same tab.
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

// Append places the width change and Join runs the icon and caption beside it. The start is the
// current preferred width: a tab at 250 on its way to 300 shrinks from 250, without a jump.
engine::Sequence BottomMenuButton::Animate(float width, float iconY, float captionScale) {
    engine::Sequence sequence = engine::tween::NewSequence();
    engine::Ref<BottomMenuButton> self = this;
    const engine::LayoutElement* element = layoutElement.Get();
    const float fromWidth = element ? element->preferredWidth : _startWidth;
    // The step holds a Ref and tests it each time, since the tab may be destroyed before the tween
    // ends.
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

void BottomMenuButton::OnPointerUp(engine::PointerEventData& eventData) {
    engine::Button* own = button.Get();
    // Raise below goes straight to the click's subscribers, so a button that is not interactable
    // has to be ruled out here.
    if (!own || !eventData.eligibleForClick || !own->IsInteractable()) return;
    // A finger that slid to another tab meant to leave this one; only a still finger counts.
    if (glm::length(eventData.position - eventData.pressPosition) > kStillFingerPixels) return;
    // Released over this tab: the button's own click selects it.
    const engine::GameObject* over = eventData.pointerCurrentRaycast.gameObject.Get();
    const engine::Transform* rowOfThis = transform().parent();
    // Climbs from the object hit, perhaps an icon or caption, towards the root. With nothing under
    // the finger the loop does not run, and children of the row that are not tabs are passed over.
    for (const engine::Transform* t = over ? &over->transform() : nullptr; t; t = t->parent()) {
        if (t == &transform()) return;
        // Released over another tab of the same row: the row moved under the finger.
        if (t->parent() == rowOfThis && t->gameObject().GetComponent<BottomMenuButton>()) {
            own->onClick.Raise();
            return;
        }
    }
}

}  // namespace UI
