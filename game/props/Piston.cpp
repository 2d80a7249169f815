/*
 * Drives a piston by moving the target of a joint, and stretches its rod to match wherever the
 * head really is. Awake sets the joint's drive and the resting target; after that, requests from
 * use or from a head collision pass through ExtendPiston, which alone decides whether SetTarget is
 * called. The automatic return is a delayed call back into ExtendPiston, with isAutoReturning
 * holding off other requests in the meantime.
 */
#include "game/props/Piston.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/ActionScheduler.h"

namespace game {

void Piston::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = Piston;
    f.Field("startExtensionLength", &C::startExtensionLength)
        .Field("targetExtensionLength", &C::targetExtensionLength)
        .Field("extensionForce", &C::extensionForce)
        .Field("extensionSmooth", &C::extensionSmooth)
        .Field("maxForce", &C::maxForce)
        .Field("extensionUseDelay", &C::extensionUseDelay)
        .Field("activateOnCollision", &C::activateOnCollision)
        .Field("autoReturnAfterExtension", &C::autoReturnAfterExtension)
        .Field("autoReturnDelay", &C::autoReturnDelay)
        .Field("pistonHead", &C::pistonHead)
        .Field("pistonBase", &C::pistonBase)
        .Field("pistonJoint", &C::pistonJoint)
        .Field("pistonHeadCollider", &C::pistonHeadCollider)
        .Field("pistonRodCollider", &C::pistonRodCollider)
        .Field("pistonBaseCollider", &C::pistonBaseCollider)
        .Field("pistonRodT", &C::pistonRodT)
        .Field("pistonBaseT", &C::pistonBaseT)
        .Field("pistonHeadT", &C::pistonHeadT)
        .Message("OnPistonHeadCollision", &C::OnPistonHeadCollision)
        .Message("StartUse", &C::StartUse)
        .Message("StopUse", &C::StopUse);
}

void Piston::Awake() {
    // Update overwrites the rod's length along X each frame, so its thickness in Y and Z is
    // remembered here.
    if (const engine::Transform* rod = pistonRodT.Get())
        startPistonRodLocalScale = rod->LocalScale();
    engine::Collider* rod = pistonRodCollider.Get();
    // The rod spans from base to head and would otherwise collide with both of them.
    if (rod != nullptr) {
        if (engine::Collider* head = pistonHeadCollider.Get())
            engine::Physics::IgnoreCollision(*rod, *head);
        if (engine::Collider* base = pistonBaseCollider.Get())
            engine::Physics::IgnoreCollision(*rod, *base);
    }
    // The drive is filled in once, here; changing the force fields later does not reach the joint.
    if (engine::ConfigurableJoint* joint = pistonJoint.Get())
        joint->yDrive = {extensionForce, extensionSmooth, maxForce};
    SetTarget(startExtensionLength);
}

void Piston::Update() {
    engine::Transform* rod = pistonRodT.Get();
    const engine::Transform* base = pistonBaseT.Get();
    const engine::Transform* head = pistonHeadT.Get();
    if (rod == nullptr || base == nullptr || head == nullptr) return;
    // The distance goes straight into the X scale: a head 3 units from the base gives a scale of
    // 3, which fits a rod one unit long along its own X.
    rod->SetLocalScale({glm::length(head->Position() - base->Position()),
                        startPistonRodLocalScale.y, startPistonRodLocalScale.z});
    rod->SetPosition(base->Position());
}

void Piston::SetTarget(float length) {
    if (engine::ConfigurableJoint* joint = pistonJoint.Get())
        joint->targetPosition = engine::Vector3(0.0f, length, 0.0f);
    // A head that has rested long enough to sleep would not feel its new target.
    if (engine::Rigidbody* head = pistonHead.Get()) head->WakeUp();
}

void Piston::ExtendPiston(bool extend) {
    // This guard covers retracting too, so a StopUse during the wait leaves the head out until the
    // scheduled return.
    if (isAutoReturning || !pistonJoint) return;
    // Retracting skips the cool-down and does not restart it.
    if (!extend) {
        SetTarget(startExtensionLength);
        return;
    }
    const float now = engine::Time::GameTime();
    // The comparison is strict: with a delay of 0.5, an extension at 10.0 blocks a request at 10.5
    // but not one at 10.6. Refused requests leave lastExtendTime alone, so they do not prolong the
    // wait.
    if (!(now > lastExtendTime + extensionUseDelay)) return;
    lastExtendTime = now;
    SetTarget(targetExtensionLength);
    if (!autoReturnAfterExtension) return;
    isAutoReturning = true;
    // The piston may be gone by the time the return is due.
    engine::Ref<Piston> self(this);
    if (ActionScheduler* scheduler = ActionScheduler::instance()) {
        scheduler->RunAction(
            [self] {
                if (Piston* piston = self.Get()) {
                    // Must be cleared before the call below, or the guard in ExtendPiston would
                    // turn the return away.
                    piston->isAutoReturning = false;
                    piston->ExtendPiston(false);
                }
            },
            autoReturnDelay);
    }
}

void Piston::OnPistonHeadCollision() {
    if (activateOnCollision) ExtendPiston(true);
}

// isUsed records that the piston is being used, even when ExtendPiston refuses to move it.
void Piston::StartUse() {
    isUsed = true;
    ExtendPiston(true);
}

void Piston::StopUse() {
    isUsed = false;
    ExtendPiston(false);
}

WRECKWAY_REGISTER_COMPONENT(Piston)

}  // namespace game
