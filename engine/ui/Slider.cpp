/*
 * Turns pointer positions into a value and the value into anchors. A press or drag becomes a 0..1
 * fraction of the area's length and passes through SetNormalizedValue to Set, which clamps,
 * stores, shows and then announces it. Direction is reduced to an axis and a reversed flag, which
 * both the pointer mapping and the layout use, so the two stay mirrored alike.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

void Slider::Describe(FieldBuilder<Component>& f) {
    Selectable::Describe(f);
    // The value property writes the member directly, with no clamping and no event; Start brings
    // it into range.
    f.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property<Slider, float>(
            "value", [](const Slider& s) { return s.value; },
            [](Slider& s, const float& v) { s.value = v; });
}

int Slider::Axis() const {
    return direction == SliderDirection::left_to_right ||
                   direction == SliderDirection::right_to_left
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::right_to_left ||
           direction == SliderDirection::top_to_bottom;
}

float Slider::ClampValue(float v) const {
    // NaN is the one value unequal to itself. Clamping would let it through, and Set would then
    // find it different from the stored value on every call.
    if (!(v == v)) v = minValue;
    // std::clamp needs its bounds in order, and a range may run backwards: with minValue 10 and
    // maxValue 0 the bounds are 0 and 10, while the normalized value still counts from 10.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    if (!(v == v)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    // An unchanged value raises no event, so with wholeNumbers a drag from 3.1 to 3.4 stays silent
    // at 3. The visuals are still refreshed, because the range or direction may have changed.
    if (clamped == value) {
        UpdateVisuals();
        return;
    }
    value = clamped;
    UpdateVisuals();
    // Listeners run last and so find the value and the anchors already updated.
    if (notify) onValueChanged.Invoke(value);
}

void Slider::Start() {
    value = ClampValue(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo = fill->AnchorMin();
        Vector2 hi = fill->AnchorMax();
        // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The other axis keeps
        // its anchors.
        lo[axis] = Reversed() ? 1.0f - n : 0.0f;
        hi[axis] = Reversed() ? 1.0f : n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo = handle->AnchorMin();
        Vector2 hi = handle->AnchorMax();
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // An offset left from an earlier grab would shift the jump made by a press outside the handle.
    grabOffset = Vector2(0.0f);
    RectTransform* handle = handleRect.Get();
    if (handle != nullptr && handle->ContainsScreenPoint(eventData.position)) {
        // Grabbing the handle keeps the point under the pointer; elsewhere the value jumps there.
        const Rect r = handle->GetRect();
        grabOffset = handle->ScreenToLocalPoint(eventData.position) - r.Center();
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the value spans: the handle's parent, or the fill's, or the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect.Get()) area = handle->ParentRectTransform();
    if (area == nullptr) {
        if (RectTransform* fill = fillRect.Get()) area = fill->ParentRectTransform();
    }
    if (area == nullptr) area = GetComponent<RectTransform>();
    if (area == nullptr) return;
    const int axis = Axis();
    const Rect r = area->GetRect();
    // Written as a negation so that a NaN size is refused along with zero and negative ones,
    // before the division.
    if (!(r.size[axis] > 0.0f)) return;
    const Vector2 local = area->ScreenToLocalPoint(eventData.position) - grabOffset;
    // For an area starting at -100 and 200 long, a local position of 50 gives (50 + 100) / 200 =
    // 0.75, which becomes 0.25 when reversed.
    const float t = std::clamp((local[axis] - r.position[axis]) / r.size[axis], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Slider, "Slider")
