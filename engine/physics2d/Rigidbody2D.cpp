/*
 * Turns the component's calls into Box2D calls on the body the world keeps for it. Enabling
 * registers the component and disabling removes it; in between, EnsureBody lets the world catch up
 * on pending changes before a body is read or written. Without a body, getters fall back to the
 * transform or zero, and forces and velocities are dropped. Angles are degrees outside and radians
 * inside.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/detail/World2DImpl.h"

namespace engine {

using physics2d_detail::Body2D;
using physics2d_detail::FindWorld2D;
using physics2d_detail::GetWorld2D;

namespace {
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
b2Vec2 ToB2(const Vector2& v) {
    return b2Vec2(v.x, v.y);
}
Vector2 ToGlm(const b2Vec2& v) {
    return Vector2(v.x, v.y);
}
constexpr float radiansPerDegree = 3.14159265f / 180.0f;
}  // namespace

void Rigidbody2D::Describe(FieldBuilder<Component>& f) {
    f.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("mass", &Rigidbody2D::mass, &PositiveNumber)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

void Rigidbody2D::OnEnable() {
    GetWorld2D().AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    // With no engine or 2D world left there is nothing to unregister from, so the lookup that may
    // return null is used.
    if (auto* world = FindWorld2D()) world->RemoveRigidbody(*this);
}

// Registration makes the Body2D but not its b2Body, so the first call after enabling resolves and
// builds it. Later calls resolve again only when this body or the world's structure is dirty. The
// result can be freed by a later removal, so fetch it anew for each use.
Body2D* Rigidbody2D::EnsureBody() const {
    if (!registered) return nullptr;
    if (body == nullptr || body->body == nullptr || body->dirty || body->world->structureDirty) {
        GetWorld2D().Resolve();
    }
    return body != nullptr && body->body ? body : nullptr;
}

Vector2 Rigidbody2D::Velocity() const {
    const Body2D* b = EnsureBody();
    return b ? ToGlm(b->body->GetLinearVelocity()) : Vector2(0.0f);
}

void Rigidbody2D::SetVelocity(const Vector2& v) {
    if (!Finite(v)) {
        Log::Errorf("Rigidbody2D '{}': a non-finite velocity was refused", GetName());
        return;
    }
    if (Body2D* b = EnsureBody()) b->body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::AngularVelocity() const {
    const Body2D* b = EnsureBody();
    // A spin of about 3.14159 radians per second reads as 180.
    return b ? b->body->GetAngularVelocity() / radiansPerDegree : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::Errorf("Rigidbody2D '{}': a non-finite angular velocity was refused", GetName());
        return;
    }
    if (Body2D* b = EnsureBody()) b->body->SetAngularVelocity(degreesPerSecond * radiansPerDegree);
}

Vector2 Rigidbody2D::Position() const {
    const Body2D* b = EnsureBody();
    if (b == nullptr) return Vector2(GetTransform().Position());
    return ToGlm(b->body->GetPosition());
}

float Rigidbody2D::Rotation() const {
    const Body2D* b = EnsureBody();
    return b ? b->body->GetAngle() / radiansPerDegree : 0.0f;
}

void Rigidbody2D::SetCenterOfMass(const Vector2& local) {
    if (!Finite(local)) {
        Log::Errorf("Rigidbody2D '{}': a non-finite centre of mass was refused", GetName());
        return;
    }
    // Stored even without a body, so a later rebuild can apply it.
    customCenter = true;
    centerOfMass = local;
    if (Body2D* b = EnsureBody()) {
        // No valid mass equals -1, so ApplySettings recomputes the mass data of a dynamic body
        // although the mass itself is unchanged.
        b->appliedMass = -1.0f;
        b->world->ApplySettings(*b);
    }
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    const Body2D* b = EnsureBody();
    return b ? ToGlm(b->body->GetWorldCenter()) : Vector2(GetTransform().Position());
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    // A force through the centre of mass changes velocity without adding spin.
    AddForceAtPosition(force, WorldCenterOfMass(), mode);
}

void Rigidbody2D::AddForceAtPosition(const Vector2& force, const Vector2& position,
                                     ForceMode2D mode) {
    if (!Finite(force) || !Finite(position)) {
        Log::Errorf("Rigidbody2D '{}': a non-finite force was refused", GetName());
        return;
    }
    Body2D* b = EnsureBody();
    // The type tested is the one Box2D holds now; a new bodyType value reaches it at the next step
    // or rebuild.
    if (b == nullptr || b->body->GetType() != b2_dynamicBody) return;
    // A force acts over the coming step, an impulse changes velocity at once: an impulse of 6 on a
    // mass of 2 adds 3. The last argument wakes a sleeping body.
    if (mode == ForceMode2D::force) {
        b->body->ApplyForce(ToB2(force), ToB2(position), true);
    } else {
        b->body->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) {
        Log::Errorf("Rigidbody2D '{}': a non-finite torque was refused", GetName());
        return;
    }
    Body2D* b = EnsureBody();
    if (b == nullptr || b->body->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::force) {
        b->body->ApplyTorque(torque, true);
    } else {
        b->body->ApplyAngularImpulse(torque, true);
    }
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Rigidbody2D, "Rigidbody2D")
