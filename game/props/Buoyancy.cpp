/*
 * Lifts a rigidbody while it is inside a water trigger. The trigger callbacks choose one water
 * volume and remember its transform and collider; FixedUpdate reads them each physics step, works
 * out the surface height and pushes at the lift point. Start must have found the rigidbody, or no
 * force is applied. The file also registers a factory through which ragdoll limbs receive this
 * behaviour.
 */
#include "game/props/Buoyancy.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"

namespace game {
namespace {

// A ragdoll with buoyancy physics floats its limbs with this behaviour.
class BuoyancyFloaters final : public ILimbFloaters {
public:
    LimbFloater* AddFloater(engine::GameObject& limb,
                            const LimbFloater::Settings& settings) override {
        Buoyancy* buoyancy = limb.AddComponent<Buoyancy>();
        buoyancy->factor = settings.factor;
        buoyancy->damper = settings.damper;
        buoyancy->centerOfMass = settings.centerOfMass;
        buoyancy->sinking = settings.sinking;
        return buoyancy;
    }
};

BuoyancyFloaters floaters;
// Runs during static initialisation; the comma expression only gives the call a value to
// initialise with. The factory object is defined just above, so it is constructed before its
// address is handed over.
[[maybe_unused]] const bool registeredAtStart = (ILimbFloaters::Register(&floaters), true);

}  // namespace

void Buoyancy::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = Buoyancy;
    f.Field("factor", &C::factor)
        .Field("damper", &C::damper)
        .Field("sinking", &C::sinking)
        .Field("centerOfMass", &C::centerOfMass);
}

bool Buoyancy::IsWaterObject(const engine::GameObject& object) {
    return object.CompareTag("Water") || object.GetName() == "Water";
}

bool Buoyancy::IsWater(const engine::Collider& collider) {
    return collider.isTrigger && IsWaterObject(collider.GetGameObject());
}

float Buoyancy::Lift(float factor, float& sinking, float y, float surface) {
    if (sinking <= 0.0f) {
        engine::Log::Warning(
            "<color=blue>Buoyancy physics</color> Sinking parameter cannot be 0 or less. "
            "Changing it to a minimal value");
        // The parameter is a reference, so the replacement lands in the caller's field: the
        // division below never sees zero, and the warning is not repeated every step.
        sinking = 0.01f;
    }
    // With factor 0.7, sinking 0.6 and the surface at 2, a point at y 1.4 gets 0.7 + 0.6 / 0.6 =
    // 1.7.
    return factor - (y - surface) / sinking;
}

void Buoyancy::Start() {
    body.Reset(GetGameObject().GetComponent<engine::Rigidbody>());
    if (engine::Rigidbody* rb = body.Get()) rb->SetCenterOfMass(centerOfMass);
    // Negated once here, so changing centerOfMass afterwards moves neither the body's centre nor
    // the lift point.
    center = -centerOfMass;
}

void Buoyancy::EnterWater(engine::Collider& other) {
    // Inside two volumes at once the body keeps the first until it leaves that one.
    if (currentWaterTransform || !IsWater(other)) return;
    currentWaterTransform.Reset(&other.GetTransform());
    currentWaterCollider.Reset(&other);
    triggered = true;
}

void Buoyancy::OnTriggerEnter(engine::Collider& other) {
    EnterWater(other);
}

void Buoyancy::OnTriggerStay(engine::Collider& other) {
    // Staying counts as entering, so a body that leaves its first volume while inside a second is
    // taken over by that one.
    EnterWater(other);
}

void Buoyancy::OnTriggerExit(engine::Collider& other) {
    // Leaving a volume other than the remembered one changes nothing.
    if (currentWaterCollider.Get() == &other) LeaveWater();
}

void Buoyancy::LeaveWater() {
    triggered = false;
    currentWaterTransform.Reset();
    currentWaterCollider.Reset();
}

engine::Vector3 Buoyancy::LiftPoint() const {
    const engine::Rigidbody* rb = body.Get();
    if (rb == nullptr) return GetTransform().Position();
    return rb->Position() + rb->Rotation() * center;
}

void Buoyancy::FixedUpdate() {
    engine::Rigidbody* rb = body.Get();
    if (!triggered || rb == nullptr) return;
    const engine::Transform* water = currentWaterTransform.Get();
    if (water == nullptr || !currentWaterCollider) {
        // The water was destroyed around the body, which never saw it leave.
        LeaveWater();
        return;
    }
    const engine::Vector3 p = LiftPoint();
    // Half the Y scale reaches the top only for a shape one unit high: position 1 and scale 4 put
    // the surface at 3.
    const float surface = water->Position().y + 0.5f * water->LocalScale().y;
    const float f = Lift(factor, sinking, p.y, surface);
    // Only below the surface.
    if (f > factor) {
        // Gravity is negated to point the lift upwards. Damping works against the motion: at a
        // lift of 1.7 and damper 0.3, rising at speed 1 leaves 1.4 and sinking at speed 1 gives 2.
        // A fast enough rise turns the force downwards.
        const engine::Vector3 lift = -engine::Physics::Gravity() * (f - rb->Velocity().y * damper);
        rb->AddForceAtPosition(lift, p, engine::ForceMode::force);
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::Buoyancy, "Buoyancy")
