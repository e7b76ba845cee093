#pragma once
// PanelAnimator: pops the children of a panel in one after another (each scales up from nothing
// with a slight overshoot), then reports the end. The success screen opens its reward pop-up on
// that report. The animated children are picked once per life of the component.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"

namespace UI {

class PanelAnimator : public engine::Component {
public:
    float individualAnimationDuration = 0.4f;
    float delayBetweenAnimations = 0.2f;
    // Animate the panel's direct children that carry an image or a text label, in child order.
    bool autoSelectAnimatedObjects = true;
    std::vector<engine::Ref<engine::Transform>> animatedTransforms;
    engine::Event<> OnAnimationFinished;

    // onComplete (may be empty) runs at the end, before OnAnimationFinished.
    void AnimatePanelOpen(std::function<void()> onComplete = {});

private:
    void SetTransforms();

    std::vector<glm::vec3> _animatedTransformOriginalScales;
    bool _didSetTransforms = false;
};

}  // namespace UI
