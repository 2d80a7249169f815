#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// Spins a wheel body with the arrow keys.
class VehicleWheel : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> wheel;
    float rotationSpeed = 200.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);
    void Update() override;
};

}  // namespace game
