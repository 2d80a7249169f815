#pragma once

#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/Types.h"

namespace game {

// How one ragdoll limb sits against its animated limb, measured in the initialisation pose.
struct StickmanPoseConvertionInfo {
    std::string limbName;
    engine::Vector3 relativePosition{0.0f};
    engine::Quaternion relativeRotation = engine::IdentityRotation();

    static void Describe(engine::FieldBuilder<StickmanPoseConvertionInfo>& f) {
        f.Field("limbName", &StickmanPoseConvertionInfo::limbName)
            .Field("relativePosition", &StickmanPoseConvertionInfo::relativePosition)
            .Field("relativeRotation", &StickmanPoseConvertionInfo::relativeRotation);
    }
};

struct StickmanPoseConvertionInfoGroup {
    std::vector<StickmanPoseConvertionInfo> convertionInfos;

    static void Describe(engine::FieldBuilder<StickmanPoseConvertionInfoGroup>& f) {
        f.Field("convertionInfos", &StickmanPoseConvertionInfoGroup::convertionInfos);
    }
};

// A snapshot of one ragdoll limb's motion.
struct StickmanLimbPhysicsMotionInfo {
    std::string limbName;
    engine::Vector3 velocity{0.0f};         // world units per second
    engine::Vector3 angularVelocity{0.0f};  // radians per second
};

}  // namespace game
