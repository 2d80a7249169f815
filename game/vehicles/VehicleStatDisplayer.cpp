/*
 * Pushes one stat's fill, value and name into whichever of the row's widgets are assigned,
 * skipping the others, so a partly wired row can still be filled.
 */
#include "game/vehicles/VehicleStatDisplayer.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"

namespace game {

void VehicleStatDisplayer::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("progressBar", &VehicleStatDisplayer::progressBar)
        .Field("currentProgress", &VehicleStatDisplayer::currentProgress)
        .Field("valueText", &VehicleStatDisplayer::valueText)
        .Field("statNameText", &VehicleStatDisplayer::statNameText);
}

// Stores 1.7 as 1 and -0.2 as 0, and does so even when no bar is assigned.
void VehicleStatDisplayer::SetProgress(float progress) {
    // A content value of NaN would otherwise reach the bar unclamped.
    currentProgress = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    if (progressBar) progressBar->SetFillAmount(currentProgress);
}

void VehicleStatDisplayer::SetValue(const std::string& value) {
    if (valueText) valueText->text = value;
}

void VehicleStatDisplayer::SetStatText(const std::string& name,
                                       std::shared_ptr<engine::Font> font) {
    // Name and font belong to the same label, so without it both are dropped.
    if (!statNameText) return;
    statNameText->text = name;
    statNameText->font = std::move(font);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::VehicleStatDisplayer, "VehicleStatDisplayer")
