#pragma once

#include <cstdint>
#include <string>

#include "engine/content/Fields.h"

namespace game {

// How a level's goal stands: decided at the end of the run, or during it by a prop.
enum class GoalProgress : std::int32_t { failed = 0, none = 1, completed = 2 };

// The one goal a level may carry, from the level's content.
struct LevelGoal {
    std::string goalName;         // word key of the localised goal text
    std::int32_t goalReward = 0;  // money added when the goal is completed
    std::string goalDisplayName;  // the text shown where there is no localisation
    GoalProgress progress = GoalProgress::none;

    static void Describe(engine::FieldBuilder<LevelGoal>& f);
};

// The progress as content and the results panel spell it.
const char* GoalProgressName(GoalProgress progress);

}  // namespace game

WRECKWAY_ENUM_NAMES(game::GoalProgress, {"failed", game::GoalProgress::failed},
                    {"none", game::GoalProgress::none},
                    {"completed", game::GoalProgress::completed});
