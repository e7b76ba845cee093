/*
 * Keeps one number within two limits and mirrors it in the anchors of the fill and handle. Code,
 * limit changes and pointer input all end in Set, which clamps, stores, redraws and then raises
 * the event. Pointer input arrives as a 0 to 1 fraction of the track and goes through
 * SetNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits may be in either order, for instance after SetMinValue(5) while the maximum is
    // still 1; std::clamp needs lo <= hi.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    if (!std::isfinite(v)) v = lo;  // a broken value reads as the start, never as NaN
    v = std::clamp(v, lo, hi);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    const bool changed = next != _value;
    _value = next;
    // Runs even when the value stays the same, since a limit may have moved: value 1 with the
    // maximum raised from 1 to 4 goes from full to a quarter.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(_value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    _minValue = v;
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (_maxValue == _minValue) return 0.0f;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() const {
    const float t = normalizedValue();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        if (reversed) {
            lo[axis] = 1.0f - t;
        } else {
            hi[axis] = t;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        // Both anchors get the same spot on the sliding axis: RightToLeft at t = 0.25 puts them at
        // 0.75, where the fill, spanning 0.75 to 1, also ends.
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    // The fill itself changes size with the value, so the pointer is measured against its parent.
    const RectTransform* area = nullptr;
    if (const RectTransform* fill = fillRect.Get()) area = fill->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  nullptr, local)) {
        return;
    }
    const Rect r = area->rect();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (r.size[axis] <= 0.0f) return;
    // Distance from the rectangle's low edge: with position -50 and size 200, a local 0 gives
    // 0.25. A drag past either end leaves 0 to 1 and is clamped in SetNormalizedValue.
    float t = (local[axis] - r.position[axis]) / r.size[axis];
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData);
}

}  // namespace engine
