#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// One wheel of a vehicle: the physics wheel and the collision object that flies off as a loose
// body when the wheel is torn off.
struct WheelJoint {
    engine::Ref<engine::WheelCollider> physicsWheel;
    engine::Ref<engine::Transform> wheelCollision;
    // Drop in step displacement (world units per physics step) beyond which the wheel tears off.
    float breakVelocityDelta = 0.3f;
    bool useMotor = false;
    // Set once, when the wheel is torn off.
    bool detached = false;

    static void Describe(engine::FieldBuilder<WheelJoint>& f) {
        f.Field("physicsWheel", &WheelJoint::physicsWheel)
            .Field("wheelCollision", &WheelJoint::wheelCollision)
            .Field("breakVelocityDelta", &WheelJoint::breakVelocityDelta)
            .Field("useMotor", &WheelJoint::useMotor)
            .Field("detached", &WheelJoint::detached);
    }
};

// How far a wheel moved during the last physics step, to notice an abrupt stop.
struct WheelVelocityInfo {
    engine::Vector3 lastPosition{0.0f};
    float velocityMagnitude = 0.0f;
    // The largest change of step displacement seen so far (for inspection).
    float maxVelocityDiff = 0.0f;
};

// The gas: 0 none, 1 full.
struct VehicleInput {
    float motorPercent = 0.0f;
};

// A named piece of the vehicle the rider's hands, feet and seat are jointed to.
struct VehiclePart {
    std::string name;
    engine::Ref<engine::GameObject> partObject;

    static void Describe(engine::FieldBuilder<VehiclePart>& f) {
        f.Field("name", &VehiclePart::name).Field("partObject", &VehiclePart::partObject);
    }
};

// Drives a vehicle: motor torque from the gas (times the nitro while it fires), wheel visuals on
// their physics wheels, the engine loop by speed, and wheels torn off on a hard stop or when the
// game flow lets the rider go.
class VehicleController : public engine::Behaviour {
public:
    std::vector<WheelJoint> wheels;
    float maxMotorTorque = 0.0f;
    engine::Vector3 visualWheelRotation{0.0f, 0.0f, 90.0f};
    engine::Ref<engine::Transform> followRoot;
    float inputMotor = 0.0f;
    std::vector<WheelVelocityInfo> wheelsVelocities;
    std::vector<VehiclePart> parts;
    engine::Ref<engine::Transform> rootPositionHolder;
    engine::Ref<engine::Transform> cameraFollowTarget;
    bool inputWasApplied = false;
    bool nitroUsed = false;
    float nitroModifier = 1.2f;
    engine::Ref<engine::ParticleSystem> nitroParticle;
    float volumeModifier = 0.09f;
    bool useSound = true;
    float minSoundVelocity = 0.1f;
    float maxSoundVelocity = 1.0f;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Rigidbody> velocityTrackObject;
    engine::AnimationCurve pitchCurve;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void VehicleInput(const game::VehicleInput& input);
    void EnableNitro(bool active);
    void DetachWheel(int wheelId);
    void DetachAllWheels();
    engine::Vector3 GetRootPosition() const;
    const VehiclePart* GetPart(const engine::GameObject* partObject) const;
    const VehiclePart* GetPart(std::string_view name) const;
    void ApplyLocalPositionToVisuals(const engine::WheelCollider& collider);
    void ResolveMotion();
    void ResolveWheelsCollision();

    // The motor torque the last physics step asked of the driven wheels.
    float CurrentMotorTorque() const { return lastTorque; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // Children that are bodies of their own (a sprung seat frame the rider holds on to) leave
    // the chassis' hierarchy, so each body is moved by physics alone; they go with the vehicle.
    void ReleaseOwnBodies();
    std::vector<engine::Ref<engine::GameObject>> ownBodies;
    static engine::Vector3 WheelPosition(const engine::WheelCollider& collider);
    float lastTorque = 0.0f;
};

}  // namespace game
