#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace game {

// How stiff the ragdoll's joints are: from loose (weak_4) to stiff (strong_2). The member names
// are the keys of the joint-frequency groups in content.
enum class JointsFrequencyState {
    weak_4_joint = 0,
    weak_3_joint = 1,
    weak_2_joint = 2,
    weak_1_joint = 3,
    weak_0_joint = 4,
    default_joint = 5,
    strong_0_joint = 6,
    strong_1_joint = 7,
    strong_2_joint = 8,
};

// The member name of a state ("weak_4_joint"), or "" for a value outside the enumeration.
std::string_view JointsFrequencyStateName(JointsFrequencyState state);

// Spring and damper of one limb's hinge in one state.
struct JointFrequency {
    std::string limbName;
    float spring = 0.0f;
    float damper = 0.0f;

    static void Describe(engine::FieldBuilder<JointFrequency>& f) {
        f.Field("limbName", &JointFrequency::limbName)
            .Field("spring", &JointFrequency::spring)
            .Field("damper", &JointFrequency::damper);
    }
};

struct JointFrequencyGroup {
    std::string stateName;
    std::vector<JointFrequency> jointsFrequencies;

    static void Describe(engine::FieldBuilder<JointFrequencyGroup>& f) {
        f.Field("stateName", &JointFrequencyGroup::stateName)
            .Field("jointsFrequencies", &JointFrequencyGroup::jointsFrequencies);
    }
};

// A rule that picks a state once the ragdoll has flown or lain long enough.
struct JointsFrequencyStateCondition {
    JointsFrequencyState stateValue = JointsFrequencyState::default_joint;
    float minAirTimeNeeded = 0.0f;
    float minGroundTimeNeeded = 0.0f;

    static void Describe(engine::FieldBuilder<JointsFrequencyStateCondition>& f) {
        f.Field("stateValue", &JointsFrequencyStateCondition::stateValue)
            .Field("minAirTimeNeeded", &JointsFrequencyStateCondition::minAirTimeNeeded)
            .Field("minGroundTimeNeeded", &JointsFrequencyStateCondition::minGroundTimeNeeded);
    }
};

// The first rule, in list order, whose threshold for checkType ("air" or "ground") is at most
// timeValue; default_joint when none is. Every rule takes part in both checks.
JointsFrequencyState GetJointsFrequencyStateByCondition(
    const std::vector<JointsFrequencyStateCondition>& conditions, float timeValue,
    std::string_view checkType);

// Hinge limits of one limb, in degrees.
struct LimbsJointAngle {
    std::string limbName;
    float min = 0.0f;
    float max = 0.0f;
    bool useLimits = false;

    static void Describe(engine::FieldBuilder<LimbsJointAngle>& f) {
        f.Field("limbName", &LimbsJointAngle::limbName)
            .Field("min", &LimbsJointAngle::min)
            .Field("max", &LimbsJointAngle::max)
            .Field("useLimits", &LimbsJointAngle::useLimits);
    }
};

// A named set of joint limits ("right", "left"): entry k belongs to the ragdoll's limb k,
// whatever its limbName says.
struct LimbsJointsAngleGroup {
    std::string groupName;
    std::vector<LimbsJointAngle> angles;

    static void Describe(engine::FieldBuilder<LimbsJointsAngleGroup>& f) {
        f.Field("groupName", &LimbsJointsAngleGroup::groupName)
            .Field("angles", &LimbsJointsAngleGroup::angles);
    }
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::JointsFrequencyState,
                    {"weak_4_joint", game::JointsFrequencyState::weak_4_joint},
                    {"weak_3_joint", game::JointsFrequencyState::weak_3_joint},
                    {"weak_2_joint", game::JointsFrequencyState::weak_2_joint},
                    {"weak_1_joint", game::JointsFrequencyState::weak_1_joint},
                    {"weak_0_joint", game::JointsFrequencyState::weak_0_joint},
                    {"default_joint", game::JointsFrequencyState::default_joint},
                    {"strong_0_joint", game::JointsFrequencyState::strong_0_joint},
                    {"strong_1_joint", game::JointsFrequencyState::strong_1_joint},
                    {"strong_2_joint", game::JointsFrequencyState::strong_2_joint});
