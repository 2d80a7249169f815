/*
 * Compares how fast two bodies meet with a threshold and logs a line above it.
 */
#include "game/vehicles/WheelContactHandler.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/vehicles/VehicleController.h"

namespace game {

void WheelContactHandler::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("vehicle", &WheelContactHandler::vehicle)
        .Field("wheelCriticalImpactForce", &WheelContactHandler::wheelCriticalImpactForce);
}

void WheelContactHandler::OnCollisionEnter(const engine::Collision& collision) {
    // The threshold is measured against a speed, the length of the relative velocity; a hit
    // exactly at it logs nothing.
    if (glm::length(collision.relativeVelocity) > wheelCriticalImpactForce)
        engine::Log::Info("passed");
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::WheelContactHandler, "WheelContactHandler")
