#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

// The blood option of the menu: its label reads "ON" or "OFF" after the saved choice, and a click
// turns it over and saves.
class BloodSwitchButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnEnable() override;
    void OnClick();
    void UpdateState();
};

}  // namespace game
