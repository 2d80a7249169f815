/*
 * Records where the pins stand in Awake and compares their positions with that record whenever the
 * goal is asked for.
 */
#include "game/props/Level13GoalManager.h"

#include "engine/content/ClassRegistry.h"
#include "game/props/Level5GoalManager.h"

namespace game {

void Level13GoalManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    LevelGoalManager::Describe(f);
    f.Field("pins", &Level13GoalManager::pins)
        .Field("startPositions", &Level13GoalManager::startPositions)
        .Field("rings", &Level13GoalManager::rings);
}

void Level13GoalManager::Awake() {
    LevelGoalManager::Awake();
    // Positions loaded from content are dropped. A missing pin still adds an entry, which keeps
    // both lists matched by index.
    startPositions.clear();
    for (const auto& pin : pins)
        startPositions.push_back(pin ? pin->Position() : engine::Vector3(0.0f));
}

void Level13GoalManager::Start() {
    rings = Level5GoalManager::SceneRings();
}

const LevelGoal& Level13GoalManager::GetGoal(const RaceStats& /*raceStats*/) {
    bool allKnocked = true;
    for (size_t i = 0; i < pins.size() && i < startPositions.size(); ++i) {
        // A pin gone from the scene was knocked out of it.
        const engine::Transform* pin = pins[i].Get();
        // A pin moved by 0.05 still counts as standing, and one such pin is enough to fail the
        // goal.
        if (pin != nullptr && glm::length(pin->Position() - startPositions[i]) < knockedDistance)
            allKnocked = false;
    }
    goal.progress = allKnocked ? GoalProgress::completed : GoalProgress::failed;
    return goal;
}

WRECKWAY_REGISTER_COMPONENT(Level13GoalManager)

}  // namespace game
