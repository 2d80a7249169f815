#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct Body;
struct WorldImpl;
}  // namespace physics_detail

// A moving body. Its colliders are those on its object and on children that have no body of
// their own. The fields are read at every step, so content and code may set them directly; the
// setters apply at once. A non-finite value is refused with a log line and never reaches the
// solver.
class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::none;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::none;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::discrete;
    // Radians per second; faster spin is clamped before the body moves in each step.
    float maxAngularVelocity = 7.0f;
    // In the object's space. Computed from the colliders while automaticCenterOfMass is set.
    Vector3 centerOfMass{0.0f};
    bool automaticCenterOfMass = true;
    // Multiplies the rotational inertia computed from the colliders. Light, thin limbs of a joint
    // chain spin up easily under their heavier neighbours, and the solver holds the chain's
    // limits and contacts far better when they carry some more.
    float inertiaScale = 1.0f;
    // Solver passes for joints on this body and for the contacts of its island; zero or less
    // takes the world's default.
    int solverIterations = 0;
    // While the body is awake the world's fixed step runs as up to this many substeps: half of
    // them at any speed, more as the body moves faster (a substep carries it 0.05 at most). A
    // light joint chain that lands hard holds its limits and stays out of the ground only with
    // them.
    int substeps = 1;
    int solverVelocityIterations = 0;

    static void Describe(FieldBuilder<Component>& f);
    // What is wrong with a mass (it must be a positive finite number), or null. Content, SetMass
    // and a mass written straight into the field all go through it.
    static const char* MassFault(float value);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    void SetMass(float value);
    void SetKinematic(bool value);
    void SetUseGravity(bool value);
    void SetConstraints(RigidbodyConstraints value);
    void SetMaxAngularVelocity(float value);
    // Fixes the centre of mass (object space) and stops computing it from the colliders.
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;

    // The body's pose as physics holds it. The object's transform holds the same pose, except
    // that an interpolated body's transform shows a pose between its last two steps from the
    // frame's animation pass until the next frame begins.
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports the body.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Moves towards a pose over the next step: a kinematic body carries what it touches along.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::force);
    // An impulse-like push away from position that falls off linearly to nothing at radius
    // (radius 0: full force at any distance), applied at the body's point nearest the
    // explosion; upwardsModifier lowers the apparent centre by that much for an upward lift.
    void AddExplosionForce(float explosionForce, const Vector3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::force);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    // The point of the body's colliders nearest to position.
    Vector3 ClosestPointOnBounds(const Vector3& position) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::WorldImpl;
    physics_detail::Body* EnsureBody() const;
    bool CheckFinite(const Vector3& v, const char* what) const;

    physics_detail::Body* body = nullptr;
    bool registered = false;
    // Kept for a body that is not in the world yet.
    Vector3 pendingVelocity{0.0f};
    Vector3 pendingAngularVelocity{0.0f};
};

}  // namespace engine
