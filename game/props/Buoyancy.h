#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vectors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/stickman/LimbFloater.h"

namespace game {

// Floats a body in water. A water volume is any trigger collider tagged or named "Water"; its
// surface lies half the volume's Y scale above the volume's position. Below the surface the body
// is lifted at its lift point with a force that grows with depth (one `sinking` deeper adds one
// `factor`-sized step of lift) and is damped by its vertical speed.
class Buoyancy : public LimbFloater {
public:
    // Lift at the surface, in units of gravity.
    float factor = 0.7f;
    // Vertical speed damping, in units of gravity per unit of speed.
    float damper = 0.3f;
    // How deep the body must go for the lift to rise by one; must be above 0.
    float sinking = 0.6f;
    // The body's centre of mass, local; the lift acts at its mirror point.
    engine::Vector3 centerOfMass{0.0f};
    bool triggered = false;

    bool IsInWater() const override { return triggered; }

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The water the body is in, or null.
    const engine::Transform* CurrentWater() const { return currentWaterTransform.Get(); }
    // The world point where the lift acts.
    engine::Vector3 LiftPoint() const;

    static bool IsWater(const engine::Collider& collider);

    // Rules shared with the 2D floating behaviour.
    // A water object is tagged or named "Water".
    static bool IsWaterObject(const engine::GameObject& object);
    // The lift at height y under a surface, in units of gravity: `factor` at the surface, one
    // more for every `sinking` of depth. A `sinking` of 0 or less is replaced (with a warning).
    static float Lift(float factor, float& sinking, float y, float surface);

private:
    void EnterWater(engine::Collider& other);
    void LeaveWater();

    engine::Ref<engine::Rigidbody> body;
    engine::Vector3 center{0.0f};
    engine::Ref<engine::Transform> currentWaterTransform;
    engine::Ref<engine::Collider> currentWaterCollider;
};

}  // namespace game
