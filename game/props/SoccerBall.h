#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// The football: it hangs still (kinematic) until something on a layer of activateMask touches it
// or enters the larger trigger around it; then, after activationDelay, it drops into play and
// the camera follows it. Its object is named "SoccerBall": the goal knows it by that name.
class SoccerBall : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> ballRB;
    std::uint32_t activateMask = 0;
    float activationDelay = 0.0f;
    bool focusCameraAfterActivate = true;
    engine::Ref<engine::Collider> triggerCollider;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Starts the ball, whatever touched it (the trigger around it stays).
    void Activate(const engine::Collision& collision);
    // Hangs the ball still again, ready to be started once more.
    void Deactivate();
    bool IsActivated() const { return activated; }

private:
    void StartBall(bool fromTrigger);
    engine::Routine Activation();
    bool activated = false;
};

// The goal: the football entering its trigger completes the level goal, plays the result
// animation, closes the camera in on the ball and slows time (a shot or slow motion still
// running from an earlier entry is not started again).
class SoccerGoals : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> goalCanvasAnimation;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
