#pragma once

#include <vector>

#include "game/props/SimpleRing.h"
#include "game/services/LevelGoalManager.h"

namespace game {

// The ring level: the goal is met when every ring of the scene is lit at the end of the run (a
// scene with no ring meets it). The rings are gathered when the manager starts.
class Level5GoalManager : public LevelGoalManager {
public:
    std::vector<engine::Ref<SimpleRing>> rings;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    const LevelGoal& GetGoal(const RaceStats& raceStats) override;

    // Every ring of the loaded scenes.
    static std::vector<engine::Ref<SimpleRing>> SceneRings();
};

}  // namespace game
