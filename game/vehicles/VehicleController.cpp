/*
 * Drives a vehicle's wheels, tears them off on hard impacts and sets the engine sound. Each
 * physics step first applies motor torque and moves the wheel pictures, then compares each wheel's
 * travel with that of the step before; a sharp drop counts as a crash, detaches the wheel and
 * tells the level. wheels and wheelsVelocities are parallel lists matched by index, sized in
 * Awake. A wheel's detached flag ends its part in all of this. Child bodies are released from the
 * chassis at Start and destroyed with the vehicle.
 */
#include "game/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Preferences.h"
#include "game/effects/IVehicleEffects.h"
#include "game/services/PrefKeys.h"
#include "game/vehicles/IVehicleLevel.h"

namespace game {

void VehicleController::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = VehicleController;
    f.Field("wheels", &C::wheels)
        .Field("maxMotorTorque", &C::maxMotorTorque)
        .Field("visualWheelRotation", &C::visualWheelRotation)
        .Field("followRoot", &C::followRoot)
        .Field("inputMotor", &C::inputMotor)
        .Field("parts", &C::parts)
        .Field("rootPositionHolder", &C::rootPositionHolder)
        .Field("cameraFollowTarget", &C::cameraFollowTarget)
        .Field("nitroUsed", &C::nitroUsed)
        .Field("nitroModifier", &C::nitroModifier)
        .Field("nitroParticle", &C::nitroParticle)
        .Field("volumeModifier", &C::volumeModifier)
        .Field("useSound", &C::useSound)
        .Field("minSoundVelocity", &C::minSoundVelocity)
        .Field("maxSoundVelocity", &C::maxSoundVelocity)
        .Field("audioSource", &C::audioSource)
        .Field("velocityTrackObject", &C::velocityTrackObject)
        .Field("pitchCurve", &C::pitchCurve);
}

engine::Vector3 VehicleController::WheelPosition(const engine::WheelCollider& collider) {
    engine::Vector3 position;
    engine::Quaternion rotation;
    collider.GetWorldPose(position, rotation);
    return position;
}

void VehicleController::Start() {
    ReleaseOwnBodies();
}

// Seeding the last positions matters: otherwise the first step would measure travel from a default
// position, and the fall back to normal in the next step could pass for a crash. The saved sound
// setting replaces the useSound value from content.
void VehicleController::Awake() {
    wheelsVelocities.assign(wheels.size(), WheelVelocityInfo{});
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (const engine::WheelCollider* wc = wheels[i].physicsWheel.Get())
            wheelsVelocities[i].lastPosition = WheelPosition(*wc);
    }
    useSound = engine::Preferences::GetInt(PrefKeys::soundOn, PrefKeys::soundOnDefault) == 1;
}

void VehicleController::ReleaseOwnBodies() {
    engine::Transform& chassis = GetTransform();
    // The children are collected first because unparenting changes the child list that the loop
    // above walks by index.
    std::vector<engine::Transform*> bodies;
    for (int i = 0; i < chassis.ChildCount(); ++i) {
        engine::Transform* child = chassis.GetChild(i);
        if (child->GetGameObject().GetComponent<engine::Rigidbody>() != nullptr)
            bodies.push_back(child);
    }
    for (engine::Transform* body : bodies) {
        body->SetParent(nullptr, true);
        // Once released, the bodies are no longer children of the vehicle, so they are remembered
        // here for OnDestroy.
        ownBodies.emplace_back(&body->GetGameObject());
    }
}

void VehicleController::OnDestroy() {
    for (const auto& body : ownBodies) {
        // The test skips bodies that something else has already destroyed.
        if (body) engine::Object::Destroy(body.Get());
    }
    ownBodies.clear();
}

void VehicleController::VehicleInput(const game::VehicleInput& input) {
    inputMotor = input.motorPercent;
    // Stays set once any input other than zero has arrived; releasing the gas does not clear it.
    if (inputMotor != 0.0f) inputWasApplied = true;
}

// Switches the whole flame object, while ResolveMotion switches only its emission and takes
// nitroUsed, not this, as leave to boost.
void VehicleController::EnableNitro(bool active) {
    if (engine::ParticleSystem* flame = nitroParticle.Get())
        flame->GetGameObject().SetActive(active);
}

engine::Vector3 VehicleController::GetRootPosition() const {
    const engine::Transform* holder = rootPositionHolder.Get();
    return holder != nullptr ? holder->Position() : GetTransform().Position();
}

const VehiclePart* VehicleController::GetPart(const engine::GameObject* partObject) const {
    // Without this test a null argument would match the first part whose partObject is unset.
    if (partObject == nullptr) return nullptr;
    for (const VehiclePart& part : parts) {
        if (part.partObject.Get() == partObject) return &part;
    }
    return nullptr;
}

// With duplicate names the first part wins. The pointer aims into parts and holds only until that
// list changes.
const VehiclePart* VehicleController::GetPart(std::string_view name) const {
    for (const VehiclePart& part : parts) {
        if (part.name == name) return &part;
    }
    return nullptr;
}

// ---- every frame: the engine loop ----

void VehicleController::Update() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) return;
    // The volume is set again each frame, so a muted vehicle stays silent even if something else
    // raises it.
    if (!useSound) {
        source->volume = 0.0f;
        return;
    }
    const engine::Rigidbody* tracked = velocityTrackObject.Get();
    const float speed = tracked != nullptr ? glm::length(tracked->Velocity()) : 0.0f;
    const float span = maxSoundVelocity - minSoundVelocity;
    // With limits of 2 and 12, a speed of 7 gives 0.5. When the limits are equal or reversed, the
    // other branch avoids the division and t jumps from 0 to 1 just above the minimum.
    const float t = span > 0.0f ? std::clamp((speed - minSoundVelocity) / span, 0.0f, 1.0f)
                                : (speed > minSoundVelocity ? 1.0f : 0.0f);
    const float response = pitchCurve.Evaluate(t);
    source->pitch = response;
    // Pitch and volume follow the same curve value; a response of 1 with a modifier of 1 plays at
    // volume 0.5.
    source->volume = volumeModifier * 0.5f * response;
}

// ---- every physics step ----

void VehicleController::FixedUpdate() {
    ResolveMotion();
    ResolveWheelsCollision();
}

void VehicleController::ResolveMotion() {
    const float axis = engine::Input::GetAxis("Horizontal");
    // The keyboard axis takes precedence, and the stored input counts only while the axis is 0.
    // With a maximum of 400, an axis of -0.5 gives -200 whatever inputMotor holds.
    float torque = axis != 0.0f ? maxMotorTorque * axis : maxMotorTorque * inputMotor;
    // Needs both the flag and a flame object. With inputMotor at exactly 1, a modifier of 2 turns
    // 400 into 800, while 0.9 gives no boost and stops the emission.
    if (nitroUsed && nitroParticle) {
        // Nitro fires on full gas only, whatever the arrow keys ask.
        const bool fire = inputMotor == 1.0f;
        nitroParticle->emissionEnabled = fire;
        if (fire) torque *= nitroModifier;
    }
    lastTorque = torque;
    for (WheelJoint& wheel : wheels) {
        if (wheel.detached) continue;
        engine::WheelCollider* wc = wheel.physicsWheel.Get();
        if (wc == nullptr) continue;
        // Wheels without a motor get no torque but still have their pictures moved below.
        if (wheel.useMotor) wc->SetMotorTorque(torque);
        ApplyLocalPositionToVisuals(*wc);
    }
}

// The first child is taken as the wheel's picture. visualWheelRotation is multiplied on the right,
// so it turns the picture in the wheel's own frame before the physics rotation applies.
void VehicleController::ApplyLocalPositionToVisuals(const engine::WheelCollider& collider) {
    const engine::Transform& t = collider.GetTransform();
    if (t.ChildCount() == 0) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    collider.GetWorldPose(position, rotation);
    t.GetChild(0)->SetPositionAndRotation(position, rotation * engine::Euler(visualWheelRotation));
}

void VehicleController::ResolveWheelsCollision() {
    // Wheels may be torn off inside the loop (and all of them by the dismount it triggers), so
    // the list is walked by index and each wheel's state read afresh.
    for (size_t i = 0; i < wheels.size() && i < wheelsVelocities.size(); ++i) {
        if (wheels[i].detached) continue;
        const engine::WheelCollider* wc = wheels[i].physicsWheel.Get();
        if (wc == nullptr) continue;
        WheelVelocityInfo& info = wheelsVelocities[i];
        const engine::Vector3 p = WheelPosition(*wc);
        const float d = glm::length(p - info.lastPosition);
        // Distance per step stands in for speed. A wheel that moved 0.30 in the last step and 0.05
        // in this one gives -0.25, which breaks a limit of 0.2; speeding up by the same amount
        // does not.
        const float diff = d - info.velocityMagnitude;
        const float a = std::abs(diff);
        info.velocityMagnitude = d;
        info.lastPosition = p;
        // Records the largest change in either direction; the break test does not use it.
        info.maxVelocityDiff = std::max(info.maxVelocityDiff, a);
        if (diff < 0.0f && a > wheels[i].breakVelocityDelta) {
            // The wheel is detached before the level hears of it, so a dismount that detaches all
            // wheels finds this one already done.
            DetachWheel(static_cast<int>(i));
            if (IVehicleLevel* level = IVehicleLevel::Get()) level->OnWheelsCollision();
        }
    }
}

// Turns a wheel into a free body and removes its collider. An id out of range or a wheel already
// off is ignored, so repeated calls do no harm.
void VehicleController::DetachWheel(int wheelId) {
    if (wheelId < 0 || wheelId >= static_cast<int>(wheels.size())) return;
    WheelJoint& wheel = wheels[static_cast<size_t>(wheelId)];
    if (wheel.detached) return;
    wheel.detached = true;
    engine::WheelCollider* wc = wheel.physicsWheel.Get();
    engine::Transform* loose = wheel.wheelCollision.Get();
    // Read now, while the collider still exists, because the loose body takes over its mass.
    // Without a collider the mass is 1.
    const float mass = wc != nullptr ? wc->mass : 1.0f;

    if (loose != nullptr) {
        IVehicleEffects::Get().SummonGearParticle(loose->Position(),
                                                  engine::Euler(0.0f, 45.0f, 0.0f));
        loose->SetParent(nullptr, true);
        auto* body = loose->GetGameObject().AddComponent<engine::Rigidbody>();
        // The loose wheel may move in x and y and spin about z, which keeps it in the plane of
        // play.
        body->constraints = engine::RigidbodyConstraints::freeze_position_z |
                            engine::RigidbodyConstraints::freeze_rotation_x |
                            engine::RigidbodyConstraints::freeze_rotation_y;
        body->interpolation = engine::RigidbodyInterpolation::interpolate;
        body->SetMass(mass);

        // The direction of travel since the previous step; none when the last position was
        // taken in this very step (the wheel that hit, and those before it in the same loop).
        engine::Vector3 n(0.0f);
        if (wc != nullptr && static_cast<size_t>(wheelId) < wheelsVelocities.size()) {
            const WheelVelocityInfo& info = wheelsVelocities[static_cast<size_t>(wheelId)];
            const engine::Vector3 travel = WheelPosition(*wc) - info.lastPosition;
            if (glm::length(travel) > 0.0f) n = glm::normalize(travel);
            // The vertical part is dropped, so the push is level. Moving along x with a magnitude
            // of 0.2 and a mass of 10, the force is 0.2 * 10 * 3000 = 6000.
            body->AddForce(
                engine::Vector3(n.x, 0.0f, n.z) * info.velocityMagnitude * mass * 3000.0f,
                engine::ForceMode::force);
        }
        // Without a direction n.x is 0, so the sign is 1 and the wheel still gets its spin though
        // it gets no push.
        const float sign = n.x >= 0.0f ? 1.0f : -1.0f;
        body->AddTorque(engine::Vector3(0.0f, 0.0f, sign * 1000.0f * mass),
                        engine::ForceMode::force);

        // The wheel's picture leaves with its loose body.
        if (wc != nullptr && wc->GetTransform().ChildCount() > 0) {
            engine::Transform* visual = wc->GetTransform().GetChild(0);
            // A picture that is the loose body itself, or an ancestor of it, is left alone, since
            // parenting it there would close a loop.
            if (visual != loose && !loose->IsChildOf(*visual)) visual->SetParent(loose, true);
        }
    }
    if (wc != nullptr) {
        // Off at once, so the wheel carries nothing in the steps left before the frame ends.
        wc->SetMotorTorque(0.0f);
        wc->SetEnabled(false);
        engine::Object::Destroy(wc);
    }
}

// Does not notify the level, unlike ResolveWheelsCollision, so a dismount can call it without
// setting off another.
void VehicleController::DetachAllWheels() {
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (!wheels[i].detached) DetachWheel(static_cast<int>(i));
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::VehicleController, "VehicleController")
