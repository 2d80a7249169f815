#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A wheel on a child of a body: a ray along the object's local down axis finds the ground, a
// suspension spring carries the body, and the tyre passes motor torque, brake torque and side
// grip to the ground, capped by the load times the friction. The wheel rolls about its local X
// axis; its forward is local Z. It has no collision shape of its own.
class WheelCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    // Travel of the wheel centre below center, from fully compressed (0) to fully extended.
    float suspensionDistance = 0.3f;
    // spring N/m, damper N·s/m, targetPosition 0..1 of the travel where the spring rests
    // (1: fully extended).
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float mass = 20.0f;
    // Slows the spin of a wheel in the air (N·m·s/rad).
    float wheelDampingRate = 0.25f;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;

    static void Describe(FieldBuilder<Component>& f);
    ColliderShape GetShape() const override;
    bool HasShape() const override { return false; }

    void SetMotorTorque(float value) { motorTorque = value; }
    void SetBrakeTorque(float value) { brakeTorque = value; }
    // The wheel's centre after suspension and its rotation with spin, in world space.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    bool GetGroundHit(WheelHit& hit) const;
    bool IsGrounded() const { return grounded; }
    // Spin in revolutions per minute.
    float Rpm() const;
    // Centre drop below center: 0 fully compressed, suspensionDistance fully extended.
    float SuspensionLength() const { return suspensionLength; }

private:
    friend struct physics_detail::WorldImpl;
    void Step(physics_detail::WorldImpl& world, float dt);

    bool grounded = false;
    float suspensionLength = 0.3f;
    float spinAngle = 0.0f;     // radians
    float spinVelocity = 0.0f;  // radians per second
    bool poseKnown = false;
    float lastMotorTorque = 0.0f;
    float lastBrakeTorque = 0.0f;
    WheelHit lastHit;
};

}  // namespace engine
