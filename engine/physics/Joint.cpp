/*
 * Connects a joint's lifetime to the physics world: enabling adds it, disabling or destroying
 * removes it, and a change to its setup discards the solver constraints so that they are made
 * anew. The state pointer is not assigned here, and a null one is taken to mean that there is
 * nothing to rebuild, remove or report.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using physics_detail::FindWorld;
using physics_detail::GetWorld;

void Joint::Describe(FieldBuilder<Component>& f) {
    f.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("connectedAnchor", &Joint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .Field("breakForce", &Joint::breakForce)
        .Field("breakTorque", &Joint::breakTorque)
        .Field("enableCollision", &Joint::enableCollision)
        .Field("enablePreprocessing", &Joint::enablePreprocessing)
        .Field("massScale", &Joint::massScale)
        .Field("connectedMassScale", &Joint::connectedMassScale);
}

Joint::~Joint() {
    if (state == nullptr) return;
    if (auto* world = FindWorld()) world->RemoveJoint(*this);
}

void Joint::OnEnable() {
    // A broken joint stays out of the world even when it is enabled again.
    if (!broken) GetWorld().AddJoint(*this);
}

void Joint::OnDisable() {
    if (auto* world = FindWorld()) world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody.Reset(body);
    Rebuild();
}

void Joint::Rebuild() {
    if (state == nullptr) return;
    if (auto* world = FindWorld()) {
        // The constraints go at once, but the joint keeps its state; clearing defined and setting
        // jointsDirty leaves the remaking to the world.
        state->Destroy(world->world);
        state->defined = false;
        world->jointsDirty = true;
    }
}

Vector3 Joint::CurrentForce() const {
    return state ? state->lastForce : Vector3(0.0f);
}
Vector3 Joint::CurrentTorque() const {
    return state ? state->lastTorque : Vector3(0.0f);
}

}  // namespace engine
