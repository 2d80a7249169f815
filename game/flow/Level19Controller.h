#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class VehicleController;

// The head-on level's second vehicle: it stands still until the player first gives gas, then
// drives at full motor for the rest of the level, whatever the player does with the gas.
class Level19Controller : public engine::Behaviour {
public:
    engine::Ref<VehicleController> targetVehicle;
    bool vehicleInputChanged = false;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Update() override;
};

}  // namespace game
