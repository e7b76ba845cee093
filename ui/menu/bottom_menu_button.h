#pragma once
// BottomMenuButton: one tab of the bottom menu. Selected, it widens to preferredWidth, lifts its
// icon and shows its caption; deselected, it goes back to the width it was built with. Show and
// Hide animate over transitionDuration (game time); a Show never stops a Hide still running on
// the same tab, nor a Hide a Show. ShowStatic and HideStatic jump to the end at once.
//
// The row moves while a tab widens: a tap that began on this tab and ends over the tab that has
// slid under the finger still selects this one, the tab the player aimed at.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace UI {

class BottomMenuButton : public engine::Component, public engine::IPointerUpHandler {
public:
    static constexpr float kIconLift = 100.0f;
    // How far a finger may move between press and release and still be one tap on this tab.
    static constexpr float kStillFingerPixels = 12.0f;

    engine::Ref<engine::Button> button;
    // Follows the tab's width, like layoutElement.
    engine::Ref<engine::LayoutElement> mask;
    engine::Ref<engine::RectTransform> rectTransform;
    // Its preferred width is the tab's width in the row.
    engine::Ref<engine::LayoutElement> layoutElement;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Image> icon;
    float preferredWidth = 300.0f;
    float transitionDuration = 0.15f;

    void Awake() override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Show();
    void Hide();
    void ShowStatic();
    void HideStatic();

    float startWidth() const { return _startWidth; }
    bool IsShowing() const { return _showTween.IsActive(); }
    bool IsHiding() const { return _hideTween.IsActive(); }

private:
    engine::Sequence Animate(float width, float iconY, float captionScale);
    void SetWidth(float width) const;
    void SetIconY(float y) const;
    void SetCaptionScale(float scale) const;

    float _startWidth = 0.0f;
    engine::Sequence _showTween;
    engine::Sequence _hideTween;
};

}  // namespace UI
