/*
 * Settles the distance goal when asked for it, overwriting whatever progress stood before with
 * completed or failed.
 */
#include "game/services/Level0GoalManager.h"

#include "engine/content/ClassRegistry.h"

namespace game {

const LevelGoal& Level0GoalManager::GetGoal(const RaceStats& raceStats) {
    goal.progress =
        raceStats.maxDistance > targetDistance ? GoalProgress::completed : GoalProgress::failed;
    return goal;
}

void Level0GoalManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    // The base adds the goal itself, which this level needs too.
    LevelGoalManager::Describe(f);
    f.Field("targetDistance", &Level0GoalManager::targetDistance);
}

WRECKWAY_REGISTER_COMPONENT(Level0GoalManager)

}  // namespace game
