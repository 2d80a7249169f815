/*
 * Releases a hanging ball on first contact and reacts when it reaches the goal. Collisions and
 * trigger entries both lead to StartBall, which lets one start through and leaves the delayed
 * release to the Activation routine. The goal shares no state with the ball and recognises it by
 * object name alone.
 */
#include "game/props/SoccerBall.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "game/props/IPropsCamera.h"
#include "game/services/LevelGoalManager.h"
#include "game/services/SlowmotionManager.h"

namespace game {

void SoccerBall::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = SoccerBall;
    f.Field("ballRB", &C::ballRB)
        .Field("activateMask", &C::activateMask)
        .Field("activationDelay", &C::activationDelay)
        .Field("focusCameraAfterActivate", &C::focusCameraAfterActivate)
        .Field("triggerCollider", &C::triggerCollider);
}

void SoccerBall::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject != nullptr &&
        engine::LayerIsInMask(collision.gameObject->Layer(), activateMask)) {
        StartBall(false);
    }
}

void SoccerBall::OnTriggerEnter(engine::Collider& other) {
    if (engine::LayerIsInMask(other.GetGameObject().Layer(), activateMask)) StartBall(true);
}

// Both kinds of contact end here, and fromTrigger affects nothing but the log line.
void SoccerBall::StartBall(bool fromTrigger) {
    if (activated) return;
    if (fromTrigger) engine::Log::Info("Ac");
    if (engine::Collider* trigger = triggerCollider.Get()) engine::Object::Destroy(trigger);
    // Set before the delay runs, not after it, so a second touch during the wait cannot start
    // another routine.
    activated = true;
    StartRoutine(Activation());
}

// Goes straight to the routine, without StartBall's check of activated.
void SoccerBall::Activate(const engine::Collision& /*collision*/) {
    activated = true;
    StartRoutine(Activation());
}

// Clearing the flag lets StartBall accept a touch again, but a trigger collider it has destroyed
// is not brought back.
void SoccerBall::Deactivate() {
    if (engine::Rigidbody* body = ballRB.Get()) body->SetKinematic(true);
    activated = false;
}

engine::Routine SoccerBall::Activation() {
    // A delay of zero or less skips the wait altogether.
    if (activationDelay > 0.0f) co_await engine::WaitSeconds{activationDelay};
    // Looked up after the wait, since the body may have gone in the meantime.
    engine::Rigidbody* body = ballRB.Get();
    if (body == nullptr) co_return;
    body->SetKinematic(false);
    if (focusCameraAfterActivate) IPropsCamera::Get().SetCameraTarget(body->GetTransform());
}

void SoccerGoals::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("goalCanvasAnimation", &SoccerGoals::goalCanvasAnimation);
}

void SoccerGoals::OnTriggerEnter(engine::Collider& other) {
    // An exact match on the object that holds the collider: renaming the ball, or moving its
    // collider to a child with another name, stops goals from counting.
    if (other.GetGameObject().GetName() != "SoccerBall") return;
    // The goal is completed first and does not depend on the animation or the slow motion being
    // available.
    LevelGoalManager::CompleteGoal();
    if (engine::Animator* animation = goalCanvasAnimation.Get()) animation->Play("showResult");
    IPropsCamera::Get().TempFollow(other.GetTransform(),
                                   {5.0f, engine::Vector3(0.0f), 0.2f, 1.0f, 0.5f});
    if (SlowmotionManager* slowmotion = SlowmotionManager::instance())
        slowmotion->CreateSlowmotion({0.1f, 0.2f, 2.0f, 0.4f});
}

WRECKWAY_REGISTER_COMPONENT(SoccerBall)
WRECKWAY_REGISTER_COMPONENT(SoccerGoals)

}  // namespace game
