/*
 * Finds a state's name by scanning the enum's name table, and picks a state by testing rules
 * against an elapsed time.
 */
#include "game/stickman/JointsFrequency.h"

namespace game {

std::string_view JointsFrequencyStateName(JointsFrequencyState state) {
    for (const auto& [name, value] : engine::EnumNames<JointsFrequencyState>::Names()) {
        if (value == state) return name;
    }
    return {};
}

JointsFrequencyState GetJointsFrequencyStateByCondition(
    const std::vector<JointsFrequencyStateCondition>& conditions, float timeValue,
    std::string_view checkType) {
    const bool ground = checkType == "ground";
    const bool air = checkType == "air";
    // With ground thresholds 1 and then 3, a time of 5 takes the first rule, so a longer threshold
    // counts only when listed earlier. Any other checkType matches nothing.
    for (const JointsFrequencyStateCondition& condition : conditions) {
        if (ground && condition.minGroundTimeNeeded <= timeValue) return condition.stateValue;
        if (air && condition.minAirTimeNeeded <= timeValue) return condition.stateValue;
    }
    return JointsFrequencyState::default_joint;
}

}  // namespace game
