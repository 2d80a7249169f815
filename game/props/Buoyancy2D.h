#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vectors.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace game {

// Floats a body of the 2D world. A water volume is a 2D trigger tagged or named "Water"; the body
// floats while its position lies inside the water's drawn bounds. The surface is half a height
// above the water's position: the height is 2.5 times the water's Y scale, or, with ray
// detection, twice the distance from the water's position up to where a ray from the body leaves
// the water. Lift follows the same rule as the 3D floater, with the 3D world's gravity.
class Buoyancy2D : public engine::Behaviour {
public:
    float factor = 0.7f;
    float damper = 0.3f;
    float sinking = 0.07f;
    engine::Vector3 centerOfMass{0.0f};
    bool triggered = false;
    bool raycastingDetection = false;
    std::uint32_t buoyancyDetectionLayers = 0;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    const engine::Transform* CurrentWater() const { return currentWaterTransform.Get(); }

private:
    bool InsideWaterBounds(const engine::Transform& water, engine::Vector2 position) const;
    float WaterHeight(const engine::Transform& water) const;

    engine::Ref<engine::Rigidbody2D> body;
    engine::Vector3 center{0.0f};
    engine::Ref<engine::Transform> currentWaterTransform;
    engine::Ref<engine::Collider2D> currentWaterCollider;
};

}  // namespace game
