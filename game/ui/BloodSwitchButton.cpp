/*
 * Keeps the blood setting in the preferences alone, with no copy in the button, so the label is
 * read afresh on enabling and after a click.
 */
#include "game/ui/BloodSwitchButton.h"

#include "engine/content/ClassRegistry.h"
#include "engine/platform/Preferences.h"
#include "game/effects/IInterfaceSounds.h"
#include "game/services/PrefKeys.h"

namespace game {

void BloodSwitchButton::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("text", &BloodSwitchButton::text).Message("OnClick", &BloodSwitchButton::OnClick);
}

void BloodSwitchButton::OnEnable() {
    UpdateState();
}

void BloodSwitchButton::UpdateState() {
    const bool on =
        engine::Preferences::GetInt(PrefKeys::bloodEnabled, PrefKeys::bloodEnabledDefault) == 1;
    if (text) text->text = on ? "ON" : "OFF";
}

void BloodSwitchButton::OnClick() {
    const int stored =
        engine::Preferences::GetInt(PrefKeys::bloodEnabled, PrefKeys::bloodEnabledDefault);
    // A stored value other than 0 becomes 0, so after a click the setting is 0 or 1.
    engine::Preferences::SetInt(PrefKeys::bloodEnabled, stored == 0 ? 1 : 0);
    // Has to follow SetInt, because it reads the setting back to choose the label.
    UpdateState();
    engine::Preferences::Save();
    PlayClickSound();
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::BloodSwitchButton, "BloodSwitchButton")
