/*
 * Measures a run from the ramp barrier and turns it into money. Initialize comes first at level
 * start: it clears the shared currentRaceStats and loads the modifier that pricing reads later. At
 * the run's end CalculateStats takes the measurements through Measured, prices the record, then
 * asks the level's goal and adds its reward. FractureMoney applies the same formula to a run still
 * going on and leaves the record as it is.
 */
#include "game/services/RaceStatsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/Economy.h"
#include "game/services/LevelGoalManager.h"

namespace game {

RaceStatsManager::RaceStatsManager() {
    // The modifier is read through this at each call, so one loaded later by Initialize still
    // counts.
    defaultStatsSumizer = [this](const RaceStats& stats) {
        return DefaultStatsSum(stats, levelMoneyModifier);
    };
}

void RaceStatsManager::Awake() {
    instance.Reset(this);
}

void RaceStatsManager::Initialize(bool isInMenu) {
    currentRaceStats = RaceStats{};
    if (!isInMenu) GetMoneyModifer();
}

void RaceStatsManager::GetMoneyModifer() {
    const int buildIndex = engine::SceneManager::GetActiveScene().BuildIndex();
    // A scene started by name outside the build list (a prop scene, a test bench) is no level:
    // it pays with the standard modifier, and nothing is wrong with that.
    if (buildIndex < 0) return;
    // Build index 1 is level 0; index 0 gives -1 and ends in the error below, with the modifier
    // left as it was.
    const int level = buildIndex - 1;
    if (level < 0 || level >= static_cast<int>(LevelMoneyModifiers.size())) {
        engine::Log::Errorf("No money modifier for level {}: the run pays with modifier {}", level,
                            levelMoneyModifier);
        return;
    }
    levelMoneyModifier = LevelMoneyModifiers[static_cast<size_t>(level)];
}

RaceStats RaceStatsManager::Measured(float airTime, float maxXPos, float maxYPos) const {
    const engine::Transform* t = rampBarrier.Get();
    const engine::Vector3 barrier = t != nullptr ? t->Position() : engine::Vector3(0.0f);
    // Starting from a copy carries over the fractures and extra money already counted.
    RaceStats stats = currentRaceStats;
    stats.maxHeight = std::max(0.0f, maxYPos - barrier.y);
    stats.maxDistance = std::max(0.0f, maxXPos - barrier.x);
    stats.airTime = airTime;
    return stats;
}

std::int32_t RaceStatsManager::FractureMoney(const RaceStats& soFar) const {
    if (soFar.fracturesCount <= 0) return 0;
    RaceStats fewer = soFar;
    --fewer.fracturesCount;
    // The power 1.3 makes a fracture worth more in a better run. If the sum is 1000 with it and
    // 850 without, modifier 1 gives about 39.7 - 32.2, returned as 8.
    const float gain =
        StatsSumValue(soFar, levelMoneyModifier) - StatsSumValue(fewer, levelMoneyModifier);
    if (!std::isfinite(gain) || gain <= 0.0f) return 0;
    return static_cast<std::int32_t>(std::min(std::lround(gain), 1000000L));
}

void RaceStatsManager::CalculateStats(float airTime, float maxXPos, float maxYPos,
                                      int /*fracturesCount*/) {
    if (!rampBarrier) {
        engine::Log::Error("RaceStatsManager has no ramp barrier: the run is measured from 0, 0");
    }
    RaceStats& stats = currentRaceStats;
    stats = Measured(airTime, maxXPos, maxYPos);
    // Priced before the goal is asked, so GetGoal sees this money and the reward is added unscaled
    // and unrounded.
    stats.totalMoneyEarned = defaultStatsSumizer ? defaultStatsSumizer(stats) : 0;

    if (LevelGoalManager* goals = LevelGoalManager::instance.Get()) {
        stats.goal = goals->GetGoal(stats);
        if (stats.goal->progress == GoalProgress::completed) {
            stats.totalMoneyEarned =
                Economy::CheckedSum(stats.totalMoneyEarned, stats.goal->goalReward);
        }
    } else {
        // Measured copied the old record, so a goal still in it is dropped here.
        stats.goal.reset();
    }
}

std::int32_t RaceStatsManager::RoundToPercistence(float value, int percistance) {
    // A step of 0 has no remainder to take away; the value is only rounded.
    const float stepped =
        percistance != 0 ? value - std::fmod(value, static_cast<float>(percistance)) : value;
    // rint rounds halves to even in the default rounding mode.
    const double rounded = std::rint(static_cast<double>(stepped));
    // NaN would pass through clamp, and casting it to an integer is undefined.
    if (std::isnan(rounded)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(rounded, lowest, highest));
}

std::int32_t RaceStatsManager::DefaultStatsSum(const RaceStats& stats, float levelMoneyModifier) {
    const float v = StatsSumValue(stats, levelMoneyModifier);
    if (!std::isfinite(v)) {
        // A negative sum has no real power; broken physics samples are not finite.
        engine::Log::Warningf("Run statistics give no money (value {}): the run earns 0", v);
        return 0;
    }
    return RoundToPercistence(v, 5);
}

float RaceStatsManager::StatsSumValue(const RaceStats& stats, float levelMoneyModifier) {
    // Single-precision arithmetic, the terms added in this order: the stored rounding depends
    // on it.
    float s = stats.airTime * 50.0f;
    // Widened to 64 bits first, so a huge count can't overflow the product.
    s += static_cast<float>(static_cast<std::int64_t>(stats.fracturesCount) * 150);
    s += stats.maxDistance * 10.0f;
    s += stats.maxHeight * 20.0f;
    s += stats.reachedLevelGoal ? 1500.0f : 0.0f;
    s += static_cast<float>(stats.additionalMoneyCollected);
    // A 4 s flight, 2 fractures, distance 30 and height 10 sum to 200 + 300 + 300 + 200 = 1000.
    // That gives about 7943 here, 39.7 at modifier 1, and 35 once rounded.
    const float m = static_cast<float>(std::pow(static_cast<double>(s), static_cast<double>(1.3f)));
    return m / 200.0f * levelMoneyModifier;
}

void RaceStatsManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("levelMoneyModifier", &RaceStatsManager::levelMoneyModifier);
    f.Field("LevelMoneyModifiers", &RaceStatsManager::LevelMoneyModifiers);
    f.Field("rampBarrier", &RaceStatsManager::rampBarrier);
}

WRECKWAY_REGISTER_COMPONENT(RaceStatsManager)

}  // namespace game
