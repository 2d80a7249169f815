#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/Types.h"

namespace game {

class IStickmanSkeletonHolder;

// Where one limb sits relative to the root limb "spine0".
struct StickmanSkeletonLimbLocation {
    // World-space offset from the root.
    engine::Vector3 position{0.0f};
    // For the root its absolute world rotation; for any other limb the shortest turn from the
    // root's up direction to the limb's.
    engine::Quaternion rotation = engine::IdentityRotation();

    static void Describe(engine::FieldBuilder<StickmanSkeletonLimbLocation>& f) {
        f.Field("position", &StickmanSkeletonLimbLocation::position)
            .Field("rotation", &StickmanSkeletonLimbLocation::rotation);
    }
};

struct StickmanSkeletonLimbLocationHolder {
    std::string limbName;
    StickmanSkeletonLimbLocation limbLocation;

    static void Describe(engine::FieldBuilder<StickmanSkeletonLimbLocationHolder>& f) {
        f.Field("limbName", &StickmanSkeletonLimbLocationHolder::limbName)
            .Field("limbLocation", &StickmanSkeletonLimbLocationHolder::limbLocation);
    }
};

// A named placement of every limb. The joint-limit group goes with it: "left" poses also mirror
// the joint matching of the arms and feet.
struct StickmanSkeletonPose {
    std::string poseName;
    std::string angleJointsGroup = "right";
    std::vector<StickmanSkeletonLimbLocationHolder> limbsLocations;

    static void Describe(engine::FieldBuilder<StickmanSkeletonPose>& f) {
        f.Field("poseName", &StickmanSkeletonPose::poseName)
            .Field("angleJointsGroup", &StickmanSkeletonPose::angleJointsGroup)
            .Field("limbsLocations", &StickmanSkeletonPose::limbsLocations);
    }
};

// The pose library of one animated model.
struct StickmanSkeletonPoseHolder {
    std::vector<StickmanSkeletonPose> poses;

    // The first pose of that name, or null.
    StickmanSkeletonPose* GetPose(std::string_view poseName);
    const StickmanSkeletonPose* GetPose(std::string_view poseName) const;
    // Records the holder's current limb placement under the name. A pose of that name is replaced
    // in place by a fresh record (its joint group back to "right"); otherwise one is appended.
    void SavePose(const std::string& poseName, const IStickmanSkeletonHolder& skeletonHolder);
    // Applies the first pose of that name; nothing happens when there is none.
    void ApplyPose(std::string_view poseName, const IStickmanSkeletonHolder& skeletonHolder) const;
    // Entries are replayed in stored order, and the root is looked up afresh for each, so entries
    // stored before the root's own entry turn with the root's old rotation.
    static void ApplyPose(const StickmanSkeletonPose& pose,
                          const IStickmanSkeletonHolder& skeletonHolder);

    static void Describe(engine::FieldBuilder<StickmanSkeletonPoseHolder>& f) {
        f.Field("poses", &StickmanSkeletonPoseHolder::poses);
    }
};

}  // namespace game
