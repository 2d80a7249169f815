#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "game/props/SimpleRing.h"
#include "game/services/LevelGoalManager.h"

namespace game {

// The bowling level: the goal is met when every pin is at least knockedDistance from where it
// stood when the level began (a level with no pin meets it). The scene's rings are gathered as
// in the ring level but count for nothing here.
class Level13GoalManager : public LevelGoalManager {
public:
    static constexpr float knockedDistance = 0.1f;

    std::vector<engine::Ref<engine::Transform>> pins;
    std::vector<engine::Vector3> startPositions;
    std::vector<engine::Ref<SimpleRing>> rings;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void Start() override;
    const LevelGoal& GetGoal(const RaceStats& raceStats) override;
};

}  // namespace game
