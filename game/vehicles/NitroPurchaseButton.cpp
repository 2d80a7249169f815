/*
 * Shows the face that matches the nitro state by switching four content groups on or off. The shop
 * sets the state, and for a locked nitro the price text too.
 */
#include "game/vehicles/NitroPurchaseButton.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

void NitroPurchaseButton::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = NitroPurchaseButton;
    f.Field("lockedGroup", &C::lockedGroup)
        .Field("unlockedUsedGroup", &C::unlockedUsedGroup)
        .Field("unlockedUnusedGroup", &C::unlockedUnusedGroup)
        .Field("unavailableGroup", &C::unavailableGroup)
        .Field("priceText", &C::priceText);
}

// All four groups are set on each call, so the previous face is hidden without knowing which it
// was. Groups left unset in content are skipped.
void NitroPurchaseButton::state(NitroPurchaseButtonState value) {
    _state = value;
    const auto show = [](const engine::Ref<engine::GameObject>& group, bool shown) {
        if (group) group->SetActive(shown);
    };
    show(lockedGroup, value == NitroPurchaseButtonState::locked);
    show(unlockedUnusedGroup, value == NitroPurchaseButtonState::unlocked_unused);
    show(unlockedUsedGroup, value == NitroPurchaseButtonState::unlocked_used);
    show(unavailableGroup, value == NitroPurchaseButtonState::unavailable);
}

// The text is kept apart from the state, so setting a state does not change the price.
void NitroPurchaseButton::SetButtonText(const std::string& text) {
    if (priceText) priceText->text = text;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::NitroPurchaseButton, "NitroPurchaseButton")
