#pragma once
// ButtonAnimator: shrinks a button while it is pressed and springs it back on release, with a
// light haptic tap on the press (played directly, so the vibration setting does not silence it).
// An invisible hit area at the button's resting size keeps the touch target steady while the
// visuals shrink.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace UI {

class ButtonAnimator : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
public:
    static constexpr float kPressDuration = 0.2f;

    float buttonScaleOnPointerDown = 0.8f;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    engine::Image* clickableAreaPlaceholder() const { return _clickableArea.Get(); }

private:
    bool CanAnimate() const;
    void ResizeClickableArea();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::RectTransform> _rectTransform;
    glm::vec2 _originalSizeDelta{0.0f};
    glm::vec3 _originalScale{1.0f};
    engine::Ref<engine::Image> _clickableArea;
};

}  // namespace UI
