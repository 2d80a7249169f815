#pragma once

#include <cstdint>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

enum class NitroPurchaseButtonState : std::int32_t {
    locked = 0,           // not bought: shows its price
    unlocked_unused = 1,  // bought and switched off
    unlocked_used = 2,    // bought and switched on
    unavailable = 3,      // the vehicle takes no nitro
};

// The vehicle shop's nitro button: one face per state, exactly one shown.
class NitroPurchaseButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lockedGroup;
    engine::Ref<engine::GameObject> unlockedUsedGroup;
    engine::Ref<engine::GameObject> unlockedUnusedGroup;
    engine::Ref<engine::GameObject> unavailableGroup;
    engine::Ref<engine::Text> priceText;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    NitroPurchaseButtonState state() const { return _state; }
    void state(NitroPurchaseButtonState value);
    // The price label, whatever the state.
    void SetButtonText(const std::string& text);

private:
    NitroPurchaseButtonState _state = NitroPurchaseButtonState::locked;
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::NitroPurchaseButtonState,
                    {"locked", game::NitroPurchaseButtonState::locked},
                    {"unlocked_unused", game::NitroPurchaseButtonState::unlocked_unused},
                    {"unlocked_used", game::NitroPurchaseButtonState::unlocked_used},
                    {"unavailable", game::NitroPurchaseButtonState::unavailable});
