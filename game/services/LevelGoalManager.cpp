/*
 * Keeps the scene's goal behind a static reference set in Awake, so props can complete it without
 * knowing the manager.
 */
#include "game/services/LevelGoalManager.h"

#include "engine/content/ClassRegistry.h"

namespace game {

void LevelGoalManager::Awake() {
    // The latest manager to wake replaces the earlier scene's.
    instance.Reset(this);
}

const LevelGoal& LevelGoalManager::GetGoal(const RaceStats& /*raceStats*/) {
    return goal;
}

void LevelGoalManager::CompleteGoal() {
    if (LevelGoalManager* manager = instance.Get())
        manager->goal.progress = GoalProgress::completed;
}

void LevelGoalManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("goal", &LevelGoalManager::goal);
}

WRECKWAY_REGISTER_COMPONENT(LevelGoalManager)

}  // namespace game
