#pragma once

#include <cstdint>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

enum class OutfitPurchaseButtonState : std::int32_t { locked = 0, unlocked = 1 };

// A shop's buy button with two faces: locked shows the name and the price, unlocked the name
// alone. The outfit shop has one per unit; the vehicle shop uses one to buy or select.
class OutfitPurchaseButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lockedGroup;
    engine::Ref<engine::GameObject> unlockedGroup;
    engine::Ref<engine::Text> lockedText;
    engine::Ref<engine::Text> unlockedText;
    engine::Ref<engine::Text> lockedTextPrice;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    OutfitPurchaseButtonState state() const { return _state; }
    // unlocked shows the unlocked face and hides the locked one; anything else the reverse.
    void state(OutfitPurchaseButtonState value);
    // Writes the face of the current state: the name, and while locked the price.
    void SetButtonText(const std::string& text, const std::string& priceText);

private:
    OutfitPurchaseButtonState _state = OutfitPurchaseButtonState::locked;
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::OutfitPurchaseButtonState,
                    {"locked", game::OutfitPurchaseButtonState::locked},
                    {"unlocked", game::OutfitPurchaseButtonState::unlocked});
