#pragma once
// Slider: a value between minValue and maxValue (clamped, optionally whole numbers), shown by a
// fill rectangle and an optional handle, set by code or by pressing and dragging along it.
#include "engine/events/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Event<float> onValueChanged;
    Direction direction = Direction::LeftToRight;
    // The fill stretches from the start to the value inside its parent; the handle sits at the
    // value. The drag maps the pointer onto the fill's parent (the slider itself without a fill).
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float value() const { return _value; }
    void SetValue(float v);  // raises onValueChanged when the clamped value changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals() const;
    void SetFromPointer(const PointerEventData& eventData);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
};

}  // namespace engine
