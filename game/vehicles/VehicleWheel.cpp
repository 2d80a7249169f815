/*
 * Turns the horizontal input axis into a torque on the assigned body in each update.
 */
#include "game/vehicles/VehicleWheel.h"

#include "engine/content/ClassRegistry.h"
#include "engine/input/Input.h"

namespace game {

void VehicleWheel::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("wheel", &VehicleWheel::wheel).Field("rotationSpeed", &VehicleWheel::rotationSpeed);
}

void VehicleWheel::Update() {
    if (engine::Rigidbody* body = wheel.Get()) {
        // At the default rotationSpeed of 200, an axis of -0.5 gives -100 about z.
        body->AddTorque(
            engine::Vector3(0.0f, 0.0f, engine::Input::GetAxis("Horizontal") * rotationSpeed),
            engine::ForceMode::force);
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::VehicleWheel, "VehicleWheel")
