/*
 * Polls the player's vehicle every frame until input has been applied to it, then writes full
 * motor input into the target vehicle once and latches, so later frames return at once.
 */
#include "game/flow/Level19Controller.h"

#include "engine/content/ClassRegistry.h"
#include "game/flow/GameController.h"
#include "game/vehicles/VehicleController.h"

namespace game {

void Level19Controller::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("targetVehicle", &Level19Controller::targetVehicle)
        .Field("vehicleInputChanged", &Level19Controller::vehicleInputChanged);
}

void Level19Controller::Update() {
    if (vehicleInputChanged) return;
    const GameController* level = GameController::instance.Get();
    const VehicleController* playerVehicle = level ? level->vehicleController.Get() : nullptr;
    VehicleController* second = targetVehicle.Get();
    if (playerVehicle == nullptr || !playerVehicle->inputWasApplied || second == nullptr) return;
    second->inputMotor = 1.0f;
    // Set only after the write, so a frame in which either vehicle is absent is simply tried again
    // on the next one.
    vehicleInputChanged = true;
}

WRECKWAY_REGISTER_COMPONENT(Level19Controller)

}  // namespace game
