/*
 * Pointer callbacks and the enable/disable lifecycle feed two flags, hover and press, and the
 * state derived from them picks one tint for the target graphic. That state is computed on demand
 * and never stored, so UpdateTint can run at any point. Each pointer callback retints at once,
 * while LateUpdate catches changes that arrive without one.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

void ColorBlock::Describe(FieldBuilder<ColorBlock>& f) {
    f.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
}

void Selectable::Describe(FieldBuilder<Component>& f) {
    f.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(GetGameObject());
}

SelectionState Selectable::CurrentSelectionState() const {
    // The order of the tests is the priority: a held control that stops being interactable reads
    // as disabled though pointerDown is still set, and a press outranks hover.
    if (!IsInteractable()) return SelectionState::disabled;
    if (pointerDown) return SelectionState::pressed;
    if (pointerInside) return SelectionState::highlighted;
    return SelectionState::normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    UpdateTint();
}

void Selectable::OnDisable() {
    // Both flags are dropped so that a control disabled in mid-press does not come back pressed or
    // highlighted.
    pointerInside = false;
    pointerDown = false;
    UpdateTint();
}

// Interactable can change from code or from a group at any time.
void Selectable::LateUpdate() {
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    switch (CurrentSelectionState()) {
        case SelectionState::normal:
            g->SetTint(colors.normalColor);
            break;
        case SelectionState::highlighted:
            g->SetTint(colors.highlightedColor);
            break;
        case SelectionState::pressed:
            g->SetTint(colors.pressedColor);
            break;
        case SelectionState::disabled:
            g->SetTint(colors.disabledColor);
            break;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    UpdateTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    UpdateTint();
}
void Selectable::OnPointerDown(PointerEventData&) {
    // Only an interactable control takes the press, but OnPointerUp clears it unconditionally, so
    // losing interactability while held cannot leave the flag stuck.
    if (IsInteractable()) pointerDown = true;
    UpdateTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown = false;
    UpdateTint();
}

}  // namespace engine
