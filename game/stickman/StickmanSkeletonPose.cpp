/*
 * Records limb placements as offsets from the limb "spine0" and puts them back later. Saving first
 * finds or adds the named record, then fills it with one entry per limb of the holder; applying
 * walks the stored entries and finds each limb again by name. The two directions use a matching
 * pair of PhysicsUtils calls, so a change to how one measures needs the same change in the other.
 */
#include "game/stickman/StickmanSkeletonPose.h"

#include "engine/core/Log.h"
#include "game/stickman/IStickmanSkeletonHolder.h"
#include "game/stickman/PhysicsUtils.h"
#include "game/stickman/StickmanSkeletonLimb.h"

namespace game {
namespace {

// Stored offsets are measured from this limb, so naming another one here would misplace poses that
// were saved earlier.
constexpr std::string_view rootLimbName = "spine0";

}  // namespace

StickmanSkeletonPose* StickmanSkeletonPoseHolder::GetPose(std::string_view poseName) {
    for (StickmanSkeletonPose& pose : poses) {
        if (pose.poseName == poseName) return &pose;
    }
    return nullptr;
}

const StickmanSkeletonPose* StickmanSkeletonPoseHolder::GetPose(std::string_view poseName) const {
    for (const StickmanSkeletonPose& pose : poses) {
        if (pose.poseName == poseName) return &pose;
    }
    return nullptr;
}

void StickmanSkeletonPoseHolder::SavePose(const std::string& poseName,
                                          const IStickmanSkeletonHolder& skeletonHolder) {
    StickmanSkeletonPose fresh;
    fresh.poseName = poseName;
    StickmanSkeletonPose* pose = GetPose(poseName);
    if (pose != nullptr) {
        *pose = std::move(fresh);
    } else {
        poses.push_back(std::move(fresh));
        // Taken after push_back, because growing the vector can move its elements. For the same
        // reason, pose pointers that a caller got from GetPose may dangle after a save.
        pose = &poses.back();
    }
    const std::vector<StickmanSkeletonLimb*> limbs = skeletonHolder.GetSkeletonLimbs();
    for (StickmanSkeletonLimb* limb : limbs) {
        if (limb == nullptr) continue;
        StickmanSkeletonLimb* root = StickmanSkeletonUtils::GetSkeletonLimb(limbs, rootLimbName);
        // A missing root shows up at the first living entry of the list, before anything is added,
        // so the record stays in the library with no locations.
        if (root == nullptr) {
            engine::Log::Warningf("Pose \"{}\": the skeleton has no limb \"spine0\"", poseName);
            return;
        }
        pose->limbsLocations.push_back(
            {limb->GetLimbName(), PhysicsUtils::GetLimbLocationRelative(root->GetLimbTransform(),
                                                                        limb->GetLimbTransform())});
    }
}

void StickmanSkeletonPoseHolder::ApplyPose(std::string_view poseName,
                                           const IStickmanSkeletonHolder& skeletonHolder) const {
    if (const StickmanSkeletonPose* pose = GetPose(poseName)) ApplyPose(*pose, skeletonHolder);
}

void StickmanSkeletonPoseHolder::ApplyPose(const StickmanSkeletonPose& pose,
                                           const IStickmanSkeletonHolder& skeletonHolder) {
    const std::vector<StickmanSkeletonLimb*> limbs = skeletonHolder.GetSkeletonLimbs();
    for (const StickmanSkeletonLimbLocationHolder& entry : pose.limbsLocations) {
        StickmanSkeletonLimb* root = StickmanSkeletonUtils::GetSkeletonLimb(limbs, rootLimbName);
        StickmanSkeletonLimb* limb = StickmanSkeletonUtils::GetSkeletonLimb(limbs, entry.limbName);
        // A missing limb costs just its own entry, and the rest of the pose is still applied. With
        // no root, each entry is skipped with its own warning, which names the root even if the
        // limb is missing too.
        if (root == nullptr || limb == nullptr) {
            engine::Log::Warningf("Pose \"{}\": the skeleton has no limb \"{}\"", pose.poseName,
                                  root == nullptr ? rootLimbName : entry.limbName);
            continue;
        }
        PhysicsUtils::ApplyLimbLocationRelative(root->GetLimbTransform(), limb->GetLimbTransform(),
                                                entry.limbLocation);
    }
}

}  // namespace game
