/*
 * Turns a collider entering the hoop's trigger into a completed level goal, filtering by layer
 * first.
 */
#include "game/props/BasketballRing.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/services/LevelGoalManager.h"

namespace game {

void BasketballRing::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("activateMask", &BasketballRing::activateMask)
        .Field("goalCanvasAnimation", &BasketballRing::goalCanvasAnimation);
}

void BasketballRing::OnTriggerEnter(engine::Collider& other) {
    // The layer is that of the object holding the collider, and an activateMask of 0 lets nothing
    // score.
    if (engine::LayerIsInMask(other.GetGameObject().Layer(), activateMask)) ScoreGoal(other);
}

void BasketballRing::ScoreGoal(engine::Collider& /*other*/) {
    // The animation is optional; the goal completes without it.
    if (engine::Animator* animation = goalCanvasAnimation.Get()) animation->Play("showResult");
    LevelGoalManager::CompleteGoal();
}

WRECKWAY_REGISTER_COMPONENT(BasketballRing)

}  // namespace game
