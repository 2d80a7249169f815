/*
 * Pushes bodies inside a box along one direction and runs a light sweep over a row of arrows. The
 * two halves are independent: FixedUpdate queries the physics world afresh on each step and
 * remembers no bodies, while Start launches one endless routine for the arrows. Without a zone
 * collider nothing is pushed, yet the arrows still run.
 */
#include "game/props/SpeedUp.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void SpeedUp::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = SpeedUp;
    f.Field("force", &C::force)
        .Field("maxRbVelocityMagnitude", &C::maxRbVelocityMagnitude)
        .Field("forceMode", &C::forceMode)
        .Field("forceMask", &C::forceMask)
        .Field("arrowsCount", &C::arrowsCount)
        .Field("arrowsSpacing", &C::arrowsSpacing)
        .Field("zoneCollider", &C::zoneCollider)
        .Field("arrows", &C::arrows)
        .Field("arrowColor1", &C::arrowColor1)
        .Field("arrowColor2", &C::arrowColor2)
        .Field("animationSpeed", &C::animationSpeed)
        .Field("animationRepeatDelay", &C::animationRepeatDelay);
}

// Rotates the X axis by the object's world rotation: a quarter turn about Z makes the push point
// along +Y.
engine::Vector3 SpeedUp::ForceDirection() const {
    return GetTransform().Rotation() * engine::Vector3(1.0f, 0.0f, 0.0f);
}

void SpeedUp::Start() {
    StartRoutine(AnimateArrows());
}

void SpeedUp::FixedUpdate() {
    const engine::BoxCollider* zone = zoneCollider.Get();
    if (zone == nullptr) return;
    const engine::Transform& box = zone->GetTransform();
    const engine::Vector3 push = ForceDirection() * force;
    // The query takes half extents, hence the 0.5: a world scale of (4, 2, 1) covers 2, 1 and 0.5
    // to each side of the centre.
    for (engine::Collider* collider : engine::Physics::OverlapBox(
             box.Position(), box.LossyScale() * 0.5f, box.Rotation(), forceMask)) {
        // The body is looked for on the collider's own object, so a collider on a child object
        // without a body of its own gets no push.
        auto* body = collider->GetGameObject().GetComponent<engine::Rigidbody>();
        // The limit compares speed in any direction and gates the push without clamping it: at a
        // limit of 10, a body moving at 9.9 still gets the full push and may end up faster.
        if (body != nullptr && glm::length(body->Velocity()) < maxRbVelocityMagnitude)
            body->AddForce(push, forceMode);
    }
}

// A sweep lights each arrow in turn (the one before it goes dark), then all rest dark a while.
// Content that gives fewer arrows than arrowsCount sweeps the arrows it has.
engine::Routine SpeedUp::AnimateArrows() {
    // The smaller of the two counts keeps Paint's index within the list: 6 wanted and 4 given
    // sweeps 4.
    const int count = std::min(arrowsCount, static_cast<int>(arrows.size()));
    // With no arrows, the Paint after the sweep would be given index -1.
    if (count <= 0) co_return;
    for (;;) {
        for (int i = 0; i < count; ++i) {
            // For the first arrow both calls hit index 0, so the dark colour has to come before
            // the lit one.
            Paint(std::max(i - 1, 0), arrowColor1);
            Paint(i, arrowColor2);
            co_await engine::WaitSeconds{animationSpeed};
        }
        Paint(count - 1, arrowColor1);
        // With 4 arrows, 0.2 a step and a delay of 1, a full cycle takes 4 * 0.2 + 1 = 1.8
        // seconds.
        co_await engine::WaitSeconds{animationRepeatDelay};
    }
}

// An empty slot paints nothing but still takes its turn in the sweep.
void SpeedUp::Paint(int arrow, const engine::Color& color) {
    if (engine::SpriteRenderer* sprite = arrows[static_cast<size_t>(arrow)].Get())
        sprite->color = color;
}

WRECKWAY_REGISTER_COMPONENT(SpeedUp)

}  // namespace game
