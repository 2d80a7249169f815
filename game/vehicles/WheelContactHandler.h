#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"

namespace game {

class VehicleController;

// Notes in the log when a wheel is hit harder than it is built to take (a tuning aid).
class WheelContactHandler : public engine::Behaviour {
public:
    engine::Ref<VehicleController> vehicle;
    float wheelCriticalImpactForce = 0.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
