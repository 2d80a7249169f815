/*
 * Clicks and calls from code meet in Set, which stores the state, enables or disables the graphic
 * and then notifies. The isOn property bypasses Set, so Start brings the graphic into line.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/ClassRegistry.h"

namespace engine {

void Toggle::Describe(FieldBuilder<Component>& f) {
    Selectable::Describe(f);
    f.Field("graphic", &Toggle::graphic)
        .Property<Toggle, bool>(
            "isOn", [](const Toggle& t) { return t.isOn; },
            [](Toggle& t, const bool& v) { t.isOn = v; });
}

void Toggle::Start() {
    UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    // Repeating the current state does nothing, so a listener that sets the same value again
    // cannot recurse.
    if (isOn == value) return;
    isOn = value;
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Toggle, "Toggle")
