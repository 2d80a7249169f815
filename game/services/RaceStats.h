#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "game/services/LevelGoal.h"

namespace game {

// What one run measured and earned. A fresh one is made at every level start and filled when the
// run ends; the results panel reads it.
struct RaceStats {
    float airTime = 0.0f;      // seconds the ragdoll spent off the ground
    float maxHeight = 0.0f;    // highest point above the ramp barrier, never below 0
    float maxDistance = 0.0f;  // farthest point right of the ramp barrier, never below 0
    std::int32_t fracturesCount = 0;
    bool reachedLevelGoal = false;
    std::int32_t additionalMoneyCollected = 0;
    std::int32_t totalMoneyEarned = 0;  // the run's money, goal reward included
    std::optional<LevelGoal> goal;      // the level's goal as it stood at the end of the run
};

// Turns a run's record into its money.
using StatsSumizer = std::function<std::int32_t(const RaceStats&)>;

}  // namespace game
