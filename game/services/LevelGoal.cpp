/*
 * Exposes a goal's fields to content and finds the text for its progress in the registered enum
 * names.
 */
#include "game/services/LevelGoal.h"

namespace game {

void LevelGoal::Describe(engine::FieldBuilder<LevelGoal>& f) {
    f.Field("goalName", &LevelGoal::goalName);
    f.Field("goalReward", &LevelGoal::goalReward);
    f.Field("goalDisplayName", &LevelGoal::goalDisplayName);
    f.Field("progress", &LevelGoal::progress);
}

const char* GoalProgressName(GoalProgress progress) {
    for (const auto& [name, value] : engine::EnumNames<GoalProgress>::Names()) {
        if (value == progress) return name;
    }
    // A value without a registered name reads as "none".
    return "none";
}

}  // namespace game
