/*
 * Pins the cage's anchor body to the giant's hand on each physics step, and this goes on after the
 * cage is locked. The first accepted trigger entry freezes the giant, completes the goal and
 * starts the door routine, which then runs frame by frame on its own.
 */
#include "game/props/GiantCage.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/time/Time.h"
#include "game/services/LevelGoalManager.h"

namespace game {

void GiantCage::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = GiantCage;
    f.Field("cageAnchorTarget", &C::cageAnchorTarget)
        .Field("cageAnchor", &C::cageAnchor)
        .Field("anchorPosOffset", &C::anchorPosOffset)
        .Field("stickmanMask", &C::stickmanMask)
        .Field("cageDoor", &C::cageDoor)
        .Field("animSpeed", &C::animSpeed)
        .Field("startLocRotation", &C::startLocRotation)
        .Field("endLocRotation", &C::endLocRotation)
        .Field("giantStickmanAnim", &C::giantStickmanAnim);
}

void GiantCage::Start() {
    if (engine::Animator* giant = giantStickmanAnim.Get())
        giant->speed = engine::Random::Range(0.8f, 1.5f);
}

void GiantCage::FixedUpdate() {
    engine::Rigidbody* anchor = cageAnchor.Get();
    const engine::Transform* hand = cageAnchorTarget.Get();
    if (anchor == nullptr || hand == nullptr) return;
    anchor->SetPosition(hand->TransformPoint(anchorPosOffset));
    // The anchor is placed by hand, so speed gathered from gravity or joints is cleared; otherwise
    // it would drift from the hand between steps.
    anchor->SetVelocity(engine::Vector3(0.0f));
    anchor->SetAngularVelocity(engine::Vector3(0.0f));
}

void GiantCage::OnTriggerEnter(engine::Collider& other) {
    // A stickman can enter with several colliders; the flag keeps later ones from completing the
    // goal again or starting a second door routine.
    if (activated || !engine::LayerIsInMask(other.GetGameObject().Layer(), stickmanMask)) return;
    activated = true;
    if (engine::Animator* giant = giantStickmanAnim.Get()) giant->speed = 0.0f;
    LevelGoalManager::CompleteGoal();
    StartRoutine(CloseDoor());
}

engine::Routine GiantCage::CloseDoor() {
    const engine::Quaternion open = engine::Euler(0.0f, 0.0f, startLocRotation);
    const engine::Quaternion shut = engine::Euler(0.0f, 0.0f, endLocRotation);
    float t = 0.0f;
    while (t < 1.0f) {
        // At animSpeed 2 and 0.02 second frames, t grows by 0.04 and the door takes about half a
        // second. animSpeed must be above zero, or the loop never ends.
        t += engine::Time::DeltaTime() * animSpeed;
        if (engine::Transform* door = cageDoor.Get())
            door->SetLocalRotation(engine::Slerp(open, shut, std::min(t, 1.0f)));
        co_await engine::WaitFrame{};
    }
}

WRECKWAY_REGISTER_COMPONENT(GiantCage)

}  // namespace game
