/*
 * Wraps UI properties as tweens: each function pairs a getter with a setter for one value, hands
 * both to To with the end value and duration, and ties the result to the component's Id. The Tween
 * is returned so that the caller can go on configuring it. The target is the component and not its
 * GameObject, so tweens on two components of one object are killed separately.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine::tween {

// The getters and setters run only while the target lives: the tween is dropped with it.
Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    // The lambdas run after this function has returned, so they hold their own copy of the
    // pointer.
    RectTransform* r = &rect;
    return To<glm::vec2>([r] { return r->anchoredPosition(); },
                         [r](glm::vec2 v) { r->SetAnchoredPosition(v); }, to, duration)
        .SetTarget(rect.Id());
}

Tween AnchorPosX(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return To<float>([r] { return r->anchoredPosition().x; },
                     [r](float x) {
                         // y is read again at each step, so a change made to it during the tween
                         // survives: with y at 40, a step to x = 12 writes {12, 40}.
                         r->SetAnchoredPosition({x, r->anchoredPosition().y});
                     },
                     to, duration)
        .SetTarget(rect.Id());
}

Tween SizeDelta(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    return To<glm::vec2>([r] { return r->sizeDelta(); }, [r](glm::vec2 v) { r->SetSizeDelta(v); },
                         to, duration)
        .SetTarget(rect.Id());
}

Tween Fade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration)
        .SetTarget(group.Id());
}

Tween Fade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return To<float>([g] { return g->color.w; }, [g](float a) { g->color.w = a; }, to, duration)
        .SetTarget(graphic.Id());
}

Tween Color(Graphic& graphic, glm::vec4 to, float duration) {
    Graphic* g = &graphic;
    // Writes all four channels, so a Fade running on the same graphic competes with this tween for
    // the alpha.
    return To<glm::vec4>([g] { return g->color; }, [g](glm::vec4 c) { g->color = c; }, to, duration)
        .SetTarget(graphic.Id());
}

Tween FillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return To<float>([i] { return i->fillAmount(); }, [i](float f) { i->SetFillAmount(f); }, to,
                     duration)
        .SetTarget(image.Id());
}

Tween PreferredWidth(LayoutElement& element, float to, float duration) {
    LayoutElement* e = &element;
    return To<float>([e] { return e->preferredWidth; }, [e](float w) { e->SetPreferredWidth(w); },
                     to, duration)
        .SetTarget(element.Id());
}

}  // namespace engine::tween
