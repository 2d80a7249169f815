#pragma once

#include "game/services/LevelGoalManager.h"

namespace game {

// The distance level: the goal is met by a run that ends farther right of the barrier than
// targetDistance. Ending exactly on it is not enough.
class Level0GoalManager : public LevelGoalManager {
public:
    float targetDistance = 150.0f;

    const LevelGoal& GetGoal(const RaceStats& raceStats) override;

    static void Describe(engine::FieldBuilder<engine::Component>& f);
};

}  // namespace game
