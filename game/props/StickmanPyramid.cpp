/*
 * Prepares physics for stacked ragdolls and holds each one still until it is touched. The level
 * controller does its work once, in Awake, by setting solver defaults and switching off collisions
 * inside each target. A unit subscribes to its ragdoll's limb collisions in Start and freezes a
 * frame later; a matching collision then releases it through SetFrozen. The released flag goes
 * from false to true once and guards both the late freeze and repeated collisions.
 */
#include "game/props/StickmanPyramid.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/props/LimbFire.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {

void PyramidLevelController::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("targets", &PyramidLevelController::targets);
}

void PyramidLevelController::Awake() {
    // These are defaults of the physics engine as a whole, not settings of the targets' own
    // bodies.
    engine::Physics::SetDefaultSolverIterations(solverIterations);
    engine::Physics::SetDefaultSolverVelocityIterations(solverVelocityIterations);
    for (const auto& target : targets) {
        const StickmanPhysicsController* ragdoll = target ? LimbFire::RagdollOf(*target) : nullptr;
        if (ragdoll == nullptr) continue;
        // A fresh list for each target, so limbs of different stickmen still collide and can rest
        // on each other.
        std::vector<engine::Collider*> colliders;
        for (const auto& limb : ragdoll->physicsLimbs) {
            if (!limb) continue;
            for (engine::Collider* c : limb->GetComponents<engine::Collider>())
                colliders.push_back(c);
        }
        for (engine::Collider* a : colliders) {
            for (engine::Collider* b : colliders) {
                // Comparing objects skips a collider paired with itself as well as two colliders
                // on one limb. The loops visit each pair in both orders: three limbs with one
                // collider each make six calls.
                if (&a->GetGameObject() != &b->GetGameObject())
                    engine::Physics::IgnoreCollision(*a, *b);
            }
        }
    }
}

void StickmanPyramidUnit::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("player", &StickmanPyramidUnit::player)
        .Field("physics", &StickmanPyramidUnit::physics)
        .Field("activateMask", &StickmanPyramidUnit::activateMask);
}

void StickmanPyramidUnit::Start() {
    if (StickmanPhysicsController* ragdoll = physics.Get()) {
        // The callback captures this, so the subscription must not outlive the unit; OnDestroy
        // ends it.
        token = ragdoll->OnLimbCollisionDamage.Subscribe(
            [this](const CollisionDamageArgs& args, StickmanPhysicsLimb&) {
                OnLimbCollision(args);
            });
        // Remembers which ragdoll the token belongs to, so that OnDestroy unsubscribes from that
        // one even if physics has been pointed elsewhere.
        subscribedTo.Reset(ragdoll);
    }
    StartRoutine(FreezeNextFrame());
}

void StickmanPyramidUnit::OnDestroy() {
    if (StickmanPhysicsController* ragdoll = subscribedTo.Get())
        ragdoll->OnLimbCollisionDamage.Unsubscribe(token);
}

engine::Routine StickmanPyramidUnit::FreezeNextFrame() {
    co_await engine::WaitFrame{};
    // Touched before it froze: it is free already.
    if (!released) SetFrozen(true);
}

// Either side of the collision may lack an object; one side on a matching layer is enough.
void StickmanPyramidUnit::OnLimbCollision(const CollisionDamageArgs& args) {
    if (released) return;
    const bool touched =
        (args.a != nullptr && engine::LayerIsInMask(args.a->Layer(), activateMask)) ||
        (args.b != nullptr && engine::LayerIsInMask(args.b->Layer(), activateMask));
    if (!touched) return;
    // Set even when the unit has not frozen yet, which is how FreezeNextFrame knows to leave it
    // free.
    released = true;
    SetFrozen(false);
}

// Works in both directions: freezing makes the limbs kinematic and turns the driver and animator
// off, releasing undoes both. The limbs are handled first and do not need a player; the driver and
// the animator are reached through it and are skipped when a link is missing.
void StickmanPyramidUnit::SetFrozen(bool freeze) {
    frozen = freeze;
    if (StickmanPhysicsController* ragdoll = physics.Get()) {
        ragdoll->ApplyRbFuncToAllLimbs(
            [freeze](engine::Rigidbody& body) { body.SetKinematic(freeze); });
    }
    // The stickman's driver and animated model would only steer a ragdoll that cannot move:
    // they rest while it is frozen.
    StickmanPhysicsAnimation* driver = player ? player->physicsAnimationController.Get() : nullptr;
    if (driver == nullptr) return;
    driver->SetEnabled(!freeze);
    const StickmanAnimationController* model = driver->animationController.Get();
    if (engine::Animator* animator = model ? model->animator.Get() : nullptr)
        animator->SetEnabled(!freeze);
}

WRECKWAY_REGISTER_COMPONENT(PyramidLevelController)
WRECKWAY_REGISTER_COMPONENT(StickmanPyramidUnit)

}  // namespace game
