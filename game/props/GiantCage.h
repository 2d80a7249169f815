#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// The giant swinging a cage from his hand: the cage hangs from an anchor body that follows the
// hand every physics step. A stickman (a layer of stickmanMask) entering the cage's trigger locks
// it: the giant freezes, the door swings shut over 1 / animSpeed seconds and the level goal is
// completed. The cage stays locked.
class GiantCage : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> cageAnchorTarget;
    engine::Ref<engine::Rigidbody> cageAnchor;
    // In cageAnchorTarget's own space.
    engine::Vector3 anchorPosOffset{0.0f};
    std::uint32_t stickmanMask = 0;
    engine::Ref<engine::Transform> cageDoor;
    float animSpeed = 1.0f;
    // The door's angle about Z, degrees: open and shut.
    float startLocRotation = 0.0f;
    float endLocRotation = 0.0f;
    engine::Ref<engine::Animator> giantStickmanAnim;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool IsActivated() const { return activated; }

private:
    engine::Routine CloseDoor();
    bool activated = false;
};

}  // namespace game
