/*
 * Turns calls on the component into operations on a Bullet rigid body kept by the physics world.
 * Nearly every method goes through EnsureBody, which brings stale state up to date first and gives
 * null when there is no body to act on; readers then fall back to pending values or the transform,
 * and force calls do nothing. Setters write the component's own field or transform before they
 * touch Bullet, so the two agree afterwards. Bullet puts a body's origin at its centre of mass, so
 * poses are converted to and from the object's origin.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using physics_detail::Body;
using physics_detail::BodyKind;
using physics_detail::FindWorld;
using physics_detail::GetWorld;
using physics_detail::IsFinite;
using physics_detail::ToBt;
using physics_detail::ToGlm;

void Rigidbody::Describe(FieldBuilder<Component>& f) {
    // MassFault is also the check behind SetMass, so content and code agree on which masses are
    // valid.
    f.Field("mass", &Rigidbody::mass, &Rigidbody::MassFault)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Field("constraints", &Rigidbody::constraints)
        .Field("interpolation", &Rigidbody::interpolation)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
        .Field("inertiaScale", &Rigidbody::inertiaScale, &PositiveNumber)
        .Field("solverIterations", &Rigidbody::solverIterations)
        .Field("substeps", &Rigidbody::substeps)
        .Field("solverVelocityIterations", &Rigidbody::solverVelocityIterations);
}

void Rigidbody::OnEnable() {
    // The world's default is written into the field itself, so later enables keep that number.
    // Both counts are settled before AddRigidbody hands the body over.
    if (solverIterations <= 0) solverIterations = GetWorld().solverIterations;
    if (solverVelocityIterations <= 0)
        solverVelocityIterations = GetWorld().solverVelocityIterations;
    GetWorld().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = FindWorld()) world->RemoveRigidbody(*this);
}

// Const because the getters need it, yet it may resolve the whole world. The body pointer is read
// again after Resolve rather than cached before it, and a non-null result is sure to have its
// Bullet body.
Body* Rigidbody::EnsureBody() const {
    if (!registered) return nullptr;
    if (body == nullptr || body->dirty || body->world->structureDirty) GetWorld().Resolve();
    return body != nullptr && body->rb ? body : nullptr;
}

// Callers test their input before they change anything, so a refusal leaves the old state whole. A
// single NaN in the solver would spread to whatever the body touches.
bool Rigidbody::CheckFinite(const Vector3& v, const char* what) const {
    if (IsFinite(v)) return true;
    Log::Errorf("Rigidbody '{}': a non-finite {} was refused", GetName(), what);
    return false;
}

Vector3 Rigidbody::Velocity() const {
    const Body* b = EnsureBody();
    return b ? ToGlm(b->rb->getLinearVelocity()) : pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!CheckFinite(v, "velocity")) return;
    // Kept whether or not a body exists, so Velocity can report it before the body enters the
    // world.
    pendingVelocity = v;
    if (Body* b = EnsureBody(); b && b->kind == BodyKind::dynamic) {
        // The factor scales each world axis: (1, 0, 1) turns (3, 5, 2) into (3, 0, 2), so a locked
        // axis gains no speed.
        b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
        // Bullet does not wake a sleeping body when its velocity is written, and a sleeping body
        // is not moved.
        b->rb->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    const Body* b = EnsureBody();
    return b ? ToGlm(b->rb->getAngularVelocity()) : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!CheckFinite(w, "angular velocity")) return;
    Vector3 clamped = w;
    // Shortens the vector but keeps its axis: under the default limit of 7, (6, 8, 0) with length
    // 10 becomes (4.2, 5.6, 0). A limit of 0 gives no spin and a negative one turns this clamp
    // off. The length is above zero whenever normalize runs.
    if (glm::length(w) > maxAngularVelocity && maxAngularVelocity >= 0.0f) {
        clamped = glm::normalize(w) * maxAngularVelocity;
    }
    pendingAngularVelocity = clamped;
    if (Body* b = EnsureBody(); b && b->kind == BodyKind::dynamic) {
        b->rb->setAngularVelocity(ToBt(clamped) * b->rb->getAngularFactor());
        b->rb->activate(true);
    }
}

const char* Rigidbody::MassFault(float value) {
    return PositiveNumber(value);
}

void Rigidbody::SetMass(float value) {
    if (const char* fault = MassFault(value)) {
        Log::Errorf("Rigidbody '{}': mass {}; {} was refused", GetName(), fault, value);
        return;
    }
    mass = value;
    // The settings are reapplied to the body in place, without the dirty mark and Resolve that
    // SetKinematic needs.
    if (Body* b = EnsureBody()) b->world->ApplyRigidbodySettings(*b);
}

void Rigidbody::SetKinematic(bool value) {
    isKinematic = value;
    // EnsureBody may itself have resolved the body with the new flag; the kind then matches
    // already and a second resolve is skipped.
    if (Body* b = EnsureBody(); b && (b->kind == BodyKind::kinematic) != value) {
        b->dirty = true;
        b->world->Resolve();
    }
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (Body* b = EnsureBody()) b->world->ApplyRigidbodySettings(*b);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    if (Body* b = EnsureBody()) b->world->ApplyRigidbodySettings(*b);
}

void Rigidbody::SetMaxAngularVelocity(float value) {
    // A non-finite limit is ignored and a negative one becomes 0. The current spin is left alone
    // here.
    if (std::isfinite(value)) maxAngularVelocity = std::max(0.0f, value);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!CheckFinite(local, "centre of mass")) return;
    // Both fields are set before EnsureBody, since that call can already resolve the body and must
    // not find the automatic mode still on.
    automaticCenterOfMass = false;
    centerOfMass = local;
    if (Body* b = EnsureBody()) {
        b->dirty = true;
        b->world->Resolve();
    }
}

void Rigidbody::ResetCenterOfMass() {
    automaticCenterOfMass = true;
    if (Body* b = EnsureBody()) {
        b->dirty = true;
        b->world->Resolve();
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const Body* b = EnsureBody();
    // With no body there is no computed centre, so the object's origin is used.
    if (b == nullptr) return GetTransform().Position();
    return ToGlm(b->rb->getCenterOfMassPosition());
}

Vector3 Rigidbody::Position() const {
    const Body* b = EnsureBody();
    if (b == nullptr) return GetTransform().Position();
    // Steps back from the centre of mass to the object's origin along the body's own axes. With
    // com (0, 1, 0) and Bullet's origin at (0, 5, 0), an unrotated body gives (0, 4, 0); turned 90
    // degrees about Z it gives (1, 5, 0).
    return ToGlm(
        (b->rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-b->com)))
            .getOrigin());
}

Quaternion Rigidbody::Rotation() const {
    const Body* b = EnsureBody();
    // No correction for the centre of mass is needed, as that offset only shifts the origin.
    return b ? ToGlm(b->rb->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (!CheckFinite(p, "position")) return;
    // The transform is written first, so the object moves even without a body and its pose is
    // current if EnsureBody resolves.
    GetTransform().SetPosition(p);
    if (Body* b = EnsureBody()) {
        b->SetFromOwnerPose(p, b->ownerTransform->Rotation(), true);
        b->rb->activate(true);
    }
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (!IsFinite(q)) {
        Log::Errorf("Rigidbody '{}': a non-finite rotation was refused", GetName());
        return;
    }
    GetTransform().SetRotation(q);
    if (Body* b = EnsureBody()) {
        // The position is taken from the transform, so only the rotation changes.
        b->SetFromOwnerPose(b->ownerTransform->Position(), q, true);
        b->rb->activate(true);
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!CheckFinite(p, "position")) return;
    Body* b = EnsureBody();
    if (b == nullptr) {
        // No step would carry out the move without a body, so the object jumps at once.
        GetTransform().SetPosition(p);
        return;
    }
    // The first move request fills in the other half of the pose, so MovePosition alone keeps the
    // present rotation. If MoveRotation came first, its target stays. Repeated calls overwrite
    // their own half.
    if (!b->hasMove) b->moveRotation = GetTransform().Rotation();
    b->hasMove = true;
    b->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!IsFinite(q)) {
        Log::Errorf("Rigidbody '{}': a non-finite rotation was refused", GetName());
        return;
    }
    Body* b = EnsureBody();
    if (b == nullptr) {
        GetTransform().SetRotation(q);
        return;
    }
    // Same rule as in MovePosition, with the halves swapped.
    if (!b->hasMove) b->movePosition = GetTransform().Position();
    b->hasMove = true;
    b->moveRotation = q;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!CheckFinite(force, "force")) return;
    Body* b = EnsureBody();
    if (b == nullptr || b->kind != BodyKind::dynamic) return;
    btRigidBody& rb = *b->rb;
    const btVector3 f = ToBt(force);
    // Bullet gathers forces until the step but applies impulses to the velocity at once. For a
    // mass of 2 and an input of 10, force gives 5 m/s², acceleration 10 m/s², impulse 5 m/s and
    // velocity_change 10 m/s.
    switch (mode) {
        case ForceMode::force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::acceleration:
            rb.applyCentralForce(f * mass);
            break;
        case ForceMode::impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::velocity_change:
            rb.applyCentralImpulse(f * mass);
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turns the vector from object space to world space: on an object turned 90 degrees about Y,
    // (0, 0, 1) pushes along (1, 0, 0).
    AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!CheckFinite(torque, "torque")) return;
    Body* b = EnsureBody();
    if (b == nullptr || b->kind != BodyKind::dynamic) return;
    btRigidBody& rb = *b->rb;
    btVector3 t = ToBt(torque);
    // The mass-free forms mean an angular acceleration or velocity change: scale by inertia.
    if (mode == ForceMode::acceleration || mode == ForceMode::velocity_change) {
        const btMatrix3x3 inv = rb.getInvInertiaTensorWorld();
        // Undoing the inverse inertia gives the inertia: an inverse of 0.5 about an axis means 2,
        // so 3 rad/s² needs a torque of 6. A zero determinant means some axis cannot be turned and
        // the matrix has no inverse; the torque is then dropped on all axes.
        t = inv.determinant() != 0 ? inv.inverse() * t : btVector3(0, 0, 0);
    }
    if (mode == ForceMode::force || mode == ForceMode::acceleration) {
        rb.applyTorque(t);
    } else {
        rb.applyTorqueImpulse(t);
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!CheckFinite(force, "force") || !CheckFinite(position, "force position")) return;
    Body* b = EnsureBody();
    if (b == nullptr || b->kind != BodyKind::dynamic) return;
    btRigidBody& rb = *b->rb;
    // Bullet wants the lever arm from the centre of mass in world axes. A force (0, 0, 10) applied
    // 2 m along X adds a torque of (0, -20, 0); one through the centre adds none.
    const btVector3 rel = ToBt(position) - rb.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    if (mode == ForceMode::acceleration || mode == ForceMode::velocity_change) f *= mass;
    if (mode == ForceMode::force || mode == ForceMode::acceleration) {
        rb.applyForce(f, rel);
    } else {
        rb.applyImpulse(f, rel);
    }
    rb.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(explosionForce) || !std::isfinite(radius) ||
        !std::isfinite(upwardsModifier) || !CheckFinite(position, "explosion position")) {
        Log::Errorf("Rigidbody '{}': a non-finite explosion was refused", GetName());
        return;
    }
    Body* b = EnsureBody();
    if (b == nullptr || b->kind != BodyKind::dynamic) return;
    // Distance is measured to the nearest collider point, so a large body is pushed once its near
    // side is within the radius, even if its centre is not.
    const Vector3 point = ClosestPointOnBounds(position);
    const float distance = glm::length(point - position);
    if (radius > 0.0f && distance > radius) return;
    // Inside the body (or no colliders): push at the centre of mass.
    const Vector3 at = distance > 1e-6f ? point : WorldCenterOfMass();
    // Lowering the centre changes only the direction, not the distance or falloff. From the origin
    // to (4, 0, 0) with a modifier of 3, the push points along (0.8, 0.6, 0).
    const Vector3 centre = position - Vector3(0.0f, upwardsModifier, 0.0f);
    Vector3 direction = at - centre;
    // When the point and the lowered centre coincide there is no direction to normalize, so the
    // push goes straight up.
    direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0, 1, 0);
    // Radius 10 and distance 4 give 0.6, so a force of 500 arrives as 300. The early return above
    // keeps this from going negative.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    AddForceAtPosition(direction * (explosionForce * falloff), at, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const Body* b = EnsureBody();
    if (b == nullptr) return Vector3(0.0f);
    // Includes the spin: a body whose centre is still, turning at 2 rad/s about Y, moves at (0, 0,
    // -6) at a point 3 m along X.
    return ToGlm(
        b->rb->getVelocityInLocalPoint(ToBt(worldPoint) - b->rb->getCenterOfMassPosition()));
}

Vector3 Rigidbody::ClosestPointOnBounds(const Vector3& position) const {
    const Body* b = EnsureBody();
    if (b == nullptr || b->colliders.empty()) return WorldCenterOfMass();
    Vector3 best = position;
    // A negative distance means nothing has been found yet, so the first collider is taken; on a
    // tie the earlier one stays.
    float bestDistance = -1.0f;
    for (const Collider* c : b->colliders) {
        const Vector3 p = c->ClosestPoint(position);
        const float d = glm::length(p - position);
        if (bestDistance < 0.0f || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

bool Rigidbody::IsSleeping() const {
    const Body* b = EnsureBody();
    // A body that Bullet has only marked as ready to sleep still counts as awake.
    return b != nullptr && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (Body* b = EnsureBody(); b && b->kind == BodyKind::dynamic) {
        // Speeds are cleared first, or the body would resume its old motion on waking.
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
        b->rb->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    // The forced form also works on bodies that are not dynamic, which a plain activate skips.
    if (Body* b = EnsureBody()) b->rb->activate(true);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Rigidbody, "Rigidbody")
