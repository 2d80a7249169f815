/*
 * Sends pointer clicks and calls from code through one check that the button is active and
 * interactable.
 */
#include "engine/ui/Button.h"

#include "engine/content/ClassRegistry.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Button, "Button")
