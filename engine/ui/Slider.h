#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

// A value between minValue and maxValue (0..1 by default) set by pressing or dragging along the
// slider. The fill rectangle stretches from the start to the value and the handle sits at it; both
// are laid out through their anchors, inside their parents (the fill and handle areas).
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    static void Describe(FieldBuilder<Component>& f);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::left_to_right;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // Runs with the new value whenever the value changes (not for SetValueWithoutNotify).
    UIEvent<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    int Axis() const;
    bool Reversed() const;
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float value = 0.0f;
    // Where on the handle it was grabbed, so the handle does not jump under the pointer.
    Vector2 grabOffset{0.0f};
};

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::SliderDirection,
                    {"left_to_right", engine::SliderDirection::left_to_right},
                    {"right_to_left", engine::SliderDirection::right_to_left},
                    {"bottom_to_top", engine::SliderDirection::bottom_to_top},
                    {"top_to_bottom", engine::SliderDirection::top_to_bottom});
