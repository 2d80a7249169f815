#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/services/RaceStats.h"

namespace game {

// Turns a run's measurements into its RaceStats and its money. One per scene.
class RaceStatsManager : public engine::Behaviour {
public:
    static constexpr int levelCount = 20;

    // The scene's manager, set on creation.
    static inline engine::Ref<RaceStatsManager> instance;

    RaceStats currentRaceStats;
    float levelMoneyModifier = 1.0f;
    // Per-level money multipliers, indexed by level; the level's content supplies them.
    std::vector<float> LevelMoneyModifiers = std::vector<float>(levelCount, 0.0f);
    // The money function; by default DefaultStatsSum with this level's modifier.
    StatsSumizer defaultStatsSumizer;
    // The origin of the run's height and distance: the barrier at the ramp's end. The level's
    // content links it; the map manager's ramp hands it over.
    engine::Ref<engine::Transform> rampBarrier;

    RaceStatsManager();
    void Awake() override;

    // A fresh record at level start. The main-menu scene's run keeps its own modifier.
    void Initialize(bool isInMenu = false);
    // The end of the run: fills the record from the driver's samples and adds the goal's reward.
    // The record keeps the fractures counted during the run; the argument is not used.
    void CalculateStats(float airTime, float maxXPos, float maxYPos, int fracturesCount);
    // The run so far as its results will measure it: height and distance from the barrier, never
    // below 0, with the fractures counted up to now.
    RaceStats Measured(float airTime, float maxXPos, float maxYPos) const;
    // The money the last of the fractures counted adds to a run measured so far: the run's money
    // with them less its money with one fewer, in whole units before the rounding to 5 (which
    // would show most fractures as +0 or +5). 0 when none was counted.
    std::int32_t FractureMoney(const RaceStats& soFar) const;
    // Reads this level's multiplier (level N is scene N + 1).
    void GetMoneyModifer();

    // The value less its remainder by percistance (the remainder has the sign of the value),
    // rounded to the nearest integer with halves to even: for money, down to a multiple of 5.
    static std::int32_t RoundToPercistence(float value, int percistance);
    // The money of a run: the weighted sum of its measurements raised to the power 1.3, divided
    // by 200, scaled by the level's modifier and rounded down to a multiple of 5.
    static std::int32_t DefaultStatsSum(const RaceStats& stats, float levelMoneyModifier);
    // The same before its rounding; not finite for broken measurements.
    static float StatsSumValue(const RaceStats& stats, float levelMoneyModifier);

    void SetAirTime(float value) { currentRaceStats.airTime = value; }
    void SetMaxHeight(float value) { currentRaceStats.maxHeight = value; }
    void SetMaxDistance(float value) { currentRaceStats.maxDistance = value; }
    void SetFracturesCount(int value) { currentRaceStats.fracturesCount = value; }
    void SetLevelGoal(bool value) { currentRaceStats.reachedLevelGoal = value; }
    void SetAdditionalMoneyCollected(int value) {
        currentRaceStats.additionalMoneyCollected = value;
    }
    void EditStats(const std::function<RaceStats(RaceStats)>& func) {
        currentRaceStats = func(currentRaceStats);
    }

    static void Describe(engine::FieldBuilder<engine::Component>& f);
};

}  // namespace game
