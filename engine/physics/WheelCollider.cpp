/*
 * Simulates a wheel with one ray and a few impulses on the chassis. Step looks for ground below
 * the hub, then applies the suspension and after it the tyre, in that order because the suspension
 * impulse sets how much grip the tyre has. It leaves spin, suspension length and last contact in
 * members that GetWorldPose, GetGroundHit and Rpm read, so their answers date from the latest
 * step.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Queries.h"

namespace engine {

using physics_detail::Body;
using physics_detail::BodyKind;
using physics_detail::ToBt;
using physics_detail::ToGlm;

// Radius and mass carry a check function, mass the same one a Rigidbody uses. Code can still write
// the public fields directly, so Step floors the values it divides by.
void WheelCollider::Describe(FieldBuilder<Component>& f) {
    f.Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius, &PositiveNumber)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("mass", &WheelCollider::mass, &Rigidbody::MassFault)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}

ColliderShape WheelCollider::GetShape() const {
    ColliderShape s;
    s.center = center;
    s.radius = radius;
    return s;
}

// Radians per second to turns per minute: a spin of 10 gives about 95.5.
float WheelCollider::Rpm() const {
    return spinVelocity * 60.0f / (2.0f * 3.14159265f);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = GetTransform();
    const Quaternion q = t.Rotation();
    // Before the first step suspensionLength is only its initial value and may not fit this
    // wheel's travel, so the wheel is shown fully extended.
    const float drop = poseKnown ? suspensionLength : std::max(0.0f, suspensionDistance);
    position = t.TransformPoint(center) - (q * Vector3(0.0f, 1.0f, 0.0f)) * drop;
    rotation = q * glm::angleAxis(spinAngle, Vector3(1.0f, 0.0f, 0.0f));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // Off the ground hit is left untouched; lastHit may still hold an older contact.
    if (!grounded) return false;
    hit = lastHit;
    return true;
}

// One step of the wheel, before the solver. The suspension is an implicit spring along the
// wheel's up axis; the tyre then passes drive, brake and side impulses to the chassis at the
// contact, each capped by the grip (friction × the suspension's impulse).
void WheelCollider::Step(physics_detail::WorldImpl& world, float dt) {
    // Needs an attached body, and a dt above zero because the load is found by dividing by it.
    Body& chassis = *body;
    btRigidBody& rb = *chassis.rb;
    const Transform& t = GetTransform();
    const Quaternion q = t.Rotation();
    const btVector3 top = ToBt(t.TransformPoint(center));
    const btVector3 up = ToBt(q * Vector3(0.0f, 1.0f, 0.0f));
    const btVector3 axle = ToBt(q * Vector3(1.0f, 0.0f, 0.0f));
    const btScalar r = std::max(0.01f, radius);
    const btScalar travel = std::max(0.0f, suspensionDistance);
    const btScalar h = dt;
    // Solid disc, m r² / 2: 20 kg at 0.5 m gives 2.5. The floor keeps the divisions in the
    // airborne branch finite.
    const btScalar wheelInertia = std::max(1e-3f, 0.5f * mass * radius * radius);
    poseKnown = true;
    // New torques wake a resting vehicle.
    if (motorTorque != lastMotorTorque || brakeTorque != lastBrakeTorque) rb.activate(true);
    lastMotorTorque = motorTorque;
    lastBrakeTorque = brakeTorque;

    physics_detail::QueryFilter filter;
    filter.layerMask = world.layerMasks[static_cast<size_t>(GetGameObject().Layer() & 31)];
    filter.hitTriggers = false;
    // The ray starts at the hub, so the vehicle's own colliders must not count as ground.
    filter.exclude = &rb;
    // The ray reaches the bottom of the tyre at full extension, and asks for the nearest hit only.
    const auto hits = physics_detail::CastRay(world, top, top - up * (travel + r), filter, false);
    if (hits.empty()) {
        grounded = false;
        suspensionLength = static_cast<float>(travel);
        // In the air the wheel spins up under the motor and slows under brake and damping.
        float w = spinVelocity + static_cast<float>(motorTorque / wheelInertia * h);
        const float slow = static_cast<float>(
            (std::max(0.0f, brakeTorque) + wheelDampingRate * std::abs(w)) / wheelInertia * h);
        // Braking may stop the spin but not reverse it. With inertia 2.5, brake 100, damping 0.25
        // and a 0.02 s step, a spin of 10 loses 0.82, while a spin of 0.5 becomes 0.
        w = std::abs(w) <= slow ? 0.0f : w - std::copysign(slow, w);
        spinVelocity = w;
        spinAngle = std::fmod(spinAngle + spinVelocity * dt, 2.0f * 3.14159265f);
        return;
    }
    const physics_detail::RayHit& hit = hits.front();
    // Hub drop at which the tyre just touches: travel 0.3, radius 0.5 and fraction 0.75 give 0.1.
    // It goes negative when the ground is nearer than the radius, and stays unclamped here so the
    // spring feels the extra compression.
    const btScalar length = hit.fraction * (travel + r) - r;
    const btVector3 contact = hit.point;
    const btVector3 arm = contact - rb.getCenterOfMassPosition();
    btRigidBody* groundBody = nullptr;
    // Only a dynamic body underneath takes the opposite impulse; other ground counts as immovable.
    if (Rigidbody* gr = hit.collider->AttachedRigidbody()) {
        if (Body* gb = world.BodyOf(*gr); gb && gb->kind == BodyKind::dynamic)
            groundBody = gb->rb.get();
    }
    // Evaluated afresh at each call, because applyImpulse changes the velocities at once and the
    // tyre must see what the suspension did.
    const auto relativeVelocity = [&]() {
        btVector3 v = rb.getVelocityInLocalPoint(arm);
        if (groundBody)
            v -= groundBody->getVelocityInLocalPoint(contact -
                                                     groundBody->getCenterOfMassPosition());
        return v;
    };
    const auto applyImpulse = [&](const btVector3& impulse) {
        rb.applyImpulse(impulse, arm);
        if (groundBody)
            groundBody->applyImpulse(-impulse, contact - groundBody->getCenterOfMassPosition());
    };
    // Mass felt at the contact along a direction, with both bodies yielding. Zero means nothing
    // can respond, and the impulses built from it become zero too.
    const auto effectiveMass = [&](const btVector3& direction) {
        btScalar denominator = rb.computeImpulseDenominator(contact, direction);
        if (groundBody) denominator += groundBody->computeImpulseDenominator(contact, direction);
        return denominator > SIMD_EPSILON ? 1 / denominator : 0;
    };

    // Suspension: x is the compression from the spring's rest point, u how fast the wheel
    // drops away; the impulse j = h (k x' - c u') uses the values at the end of the step.
    const btScalar k = std::max(0.0f, suspensionSpring.spring);
    const btScalar c = std::max(0.0f, suspensionSpring.damper);
    const btScalar rest = travel * std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
    const btScalar x = rest - length;
    const btScalar u = relativeVelocity().dot(up);
    const btScalar m = effectiveMass(up);
    btScalar j = 0;
    // Solved for j with u' = u + j / m and x' = x - h u'. For k 35000, c 4500, h 0.02, x 0.05, u 0
    // and m 300 this is 35 / 1.347, about 26 N·s.
    if (m > 0) j = h * (k * x - (h * k + c) * u) / (1 + h * (h * k + c) / m);
    // The suspension can push the chassis up but not pull it down to the ground; at zero the tyre
    // has no grip either.
    j = std::max<btScalar>(0, j);
    applyImpulse(up * j);

    // The tyre.
    const btVector3 normal = hit.normal;
    btVector3 forward = axle.cross(normal);
    if (forward.length2() < 1e-9) forward = up.cross(axle);
    forward.normalize();
    const btVector3 side = normal.cross(forward).normalized();
    const btScalar forwardGrip =
        std::max(0.0f, forwardFriction.extremumValue * forwardFriction.stiffness) * j;
    const btScalar sideGrip =
        std::max(0.0f, sidewaysFriction.extremumValue * sidewaysFriction.stiffness) * j;
    // Gravity acts after these impulses within the step: a held brake cancels it too, so a
    // braked vehicle does not creep down a slope.
    btVector3 v = relativeVelocity();
    // The side impulse below uses the same velocity, so within its grip it also holds the vehicle
    // across a slope.
    if (!(rb.getFlags() & BT_DISABLE_WORLD_GRAVITY)) v += rb.getGravity() * h;
    btScalar drive = motorTorque / r * h;
    const btScalar brakeLimit = std::max(0.0f, brakeTorque) / r * h;
    // The brake gives at most the impulse that cancels the forward motion, so it cannot drive the
    // vehicle backwards.
    if (brakeLimit > 0)
        drive += std::clamp(-v.dot(forward) * effectiveMass(forward), -brakeLimit, brakeLimit);
    drive = std::clamp(drive, -forwardGrip, forwardGrip);
    const btScalar slide = std::clamp(-v.dot(side) * effectiveMass(side), -sideGrip, sideGrip);
    applyImpulse(forward * drive + side * slide);

    grounded = true;
    // Stored for display within the travel: a length of -0.1 is kept as 0.
    suspensionLength = static_cast<float>(std::clamp<btScalar>(length, 0, travel));
    // A rolling tyre turns with the ground speed under its hub.
    const btVector3 hub = top - up * suspensionLength;
    // This replaces any spin gained in the air as soon as the wheel lands; 5 m/s on a 0.5 m radius
    // gives 10 rad/s.
    spinVelocity = static_cast<float>(
        rb.getVelocityInLocalPoint(hub - rb.getCenterOfMassPosition()).dot(forward) / r);
    spinAngle = std::fmod(spinAngle + spinVelocity * dt, 2.0f * 3.14159265f);
    lastHit.point = ToGlm(contact);
    lastHit.normal = ToGlm(normal);
    lastHit.forwardDir = ToGlm(forward);
    lastHit.sidewaysDir = ToGlm(side);
    lastHit.force = static_cast<float>(j / h);
    lastHit.collider = hit.collider;
    // A steady torque does not trip the change test at the top of the step, so a driven vehicle is
    // kept awake here.
    if (motorTorque != 0.0f) rb.activate(true);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::WheelCollider, "WheelCollider")
