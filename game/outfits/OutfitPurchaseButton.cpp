/*
 * Switches a buy button between its two faces and fills in their texts. The state decides which
 * texts SetButtonText writes, so a caller sets the state first and the text after it.
 */
#include "game/outfits/OutfitPurchaseButton.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

void OutfitPurchaseButton::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = OutfitPurchaseButton;
    f.Field("lockedGroup", &C::lockedGroup)
        .Field("unlockedGroup", &C::unlockedGroup)
        .Field("lockedText", &C::lockedText)
        .Field("unlockedText", &C::unlockedText)
        .Field("lockedTextPrice", &C::lockedTextPrice);
}

void OutfitPurchaseButton::state(OutfitPurchaseButtonState value) {
    _state = value;
    const bool unlocked = value == OutfitPurchaseButtonState::unlocked;
    // Each group is optional; a missing one is skipped and the other still switches.
    if (unlockedGroup) unlockedGroup->SetActive(unlocked);
    if (lockedGroup) lockedGroup->SetActive(!unlocked);
}

void OutfitPurchaseButton::SetButtonText(const std::string& text, const std::string& priceText) {
    // Only the current face is written, so the hidden one keeps its old text until the state
    // changes and this is called again. While unlocked, priceText is ignored.
    if (_state == OutfitPurchaseButtonState::unlocked) {
        if (unlockedText) unlockedText->text = text;
    } else if (_state == OutfitPurchaseButtonState::locked) {
        if (lockedText) lockedText->text = text;
        if (lockedTextPrice) lockedTextPrice->text = priceText;
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::OutfitPurchaseButton, "OutfitPurchaseButton")
