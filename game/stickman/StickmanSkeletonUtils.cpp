/*
 * Looks up limbs, drawing orders and pose records by limb name, and pairs or copies data between
 * the animated model and the ragdoll. The list searches share FindByName, so the first living limb
 * with the exact name wins and a miss gives null. Callers that build pairs pass such nulls on,
 * while the motion functions skip them. Nothing is cached: each call searches the lists as they
 * are at that moment.
 */
#include "game/stickman/StickmanSkeletonUtils.h"

#include <limits>

#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPoseConvertion.h"
#include "game/stickman/StickmanSkeletonLimb.h"

namespace game {

int StickmanSkeletonUtils::GetSkeletonLimbID(std::string_view name) {
    for (int i = 0; i < limbCount; ++i) {
        if (skeletonLimbs[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

int StickmanSkeletonUtils::GetAnimationSortingOrder(std::string_view name) {
    // The map's transparent comparator lets find take the string_view directly, without building a
    // string.
    const auto it = limbsOrderLayers.find(name);
    return it == limbsOrderLayers.end() ? 0 : it->second;
}

int StickmanSkeletonUtils::GetPhysicsSortingOrder(std::string_view name) {
    // Table values are multiples of 15, so the division is exact and different layers stay
    // different: 60 becomes 12 and 75 becomes 15.
    return GetAnimationSortingOrder(name) / 5;
}

StickmanSkeletonLimb* StickmanSkeletonUtils::GetSkeletonLimb(
    const std::vector<StickmanSkeletonLimb*>& limbs, std::string_view name) {
    return FindByName<StickmanSkeletonLimb>(limbs, name);
}

std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>>
StickmanSkeletonUtils::GetConnectedLimbs(const std::vector<StickmanSkeletonLimb*>& firstLimbs,
                                         const std::vector<StickmanSkeletonLimb*>& secondLimbs) {
    std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>> connected;
    connected.reserve(limbCount);
    for (const std::string& name : skeletonLimbs) {
        // A pair is added even when one or both sides are null, so the result has limbCount
        // entries and a pair's index equals the limb's identifier. Callers must test both
        // pointers.
        connected.emplace_back(GetSkeletonLimb(firstLimbs, name),
                               GetSkeletonLimb(secondLimbs, name));
    }
    return connected;
}

StickmanPhysicsLimb* StickmanSkeletonUtils::GetPhysicsLimb(
    const std::vector<engine::Ref<StickmanPhysicsLimb>>& physicsLimbs, std::string_view name) {
    return FindByName<StickmanPhysicsLimb>(physicsLimbs, name);
}

StickmanAnimationLimb* StickmanSkeletonUtils::GetSkeletonAnimationLimb(
    const StickmanAnimationController& animationController, std::string_view name) {
    return FindByName<StickmanAnimationLimb>(animationController.animationLimbs, name);
}

StickmanPhysicsLimb* StickmanSkeletonUtils::GetSkeletonPhysicsLimb(
    const StickmanPhysicsController& physicsController, std::string_view name) {
    return FindByName<StickmanPhysicsLimb>(physicsController.physicsLimbs, name);
}

std::vector<std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*>>
StickmanSkeletonUtils::GetConnectedSpecializedLimbs(
    const StickmanAnimationController& animationController,
    const StickmanPhysicsController& physicsController) {
    std::vector<std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*>> connected;
    for (const auto& animated : animationController.animationLimbs) {
        if (!animated) continue;
        // The animated limb is looked up again by name, so if two share a name, both pairs hold
        // the first of them. The ragdoll side is null when it has no limb of that name.
        connected.emplace_back(
            GetSkeletonAnimationLimb(animationController, animated->GetLimbName()),
            GetSkeletonPhysicsLimb(physicsController, animated->GetLimbName()));
    }
    return connected;
}

std::vector<StickmanLimbPhysicsMotionInfo> StickmanSkeletonUtils::GetPhysicsLimbsMotionInfo(
    const StickmanPhysicsController& physicsController) {
    std::vector<StickmanLimbPhysicsMotionInfo> motion;
    for (const auto& limb : physicsController.physicsLimbs) {
        // Limbs without a body are left out, so the indices here need not match those of
        // physicsLimbs; the name stored in each entry is what ties it to its limb.
        if (!limb || !limb->rb) continue;
        motion.push_back({limb->GetLimbName(), limb->rb->Velocity(), limb->rb->AngularVelocity()});
    }
    return motion;
}

void StickmanSkeletonUtils::ApplyMotionInfo(const std::vector<StickmanLimbPhysicsMotionInfo>& info,
                                            const StickmanPhysicsController& physicsController) {
    for (const StickmanLimbPhysicsMotionInfo& entry : info) {
        StickmanPhysicsLimb* limb = GetSkeletonPhysicsLimb(physicsController, entry.limbName);
        // An entry with no matching limb or body is dropped, and limbs that no entry names keep
        // the motion they have.
        if (limb == nullptr || !limb->rb) continue;
        limb->rb->SetAngularVelocity(entry.angularVelocity);
        limb->rb->SetVelocity(entry.velocity);
    }
}

StickmanPoseConvertionInfo StickmanSkeletonUtils::GetConvertionInfo(
    const StickmanPoseConvertionInfoGroup& group, std::string_view limbName) {
    for (const StickmanPoseConvertionInfo& info : group.convertionInfos) {
        if (info.limbName == limbName) return info;
    }
    // The result is returned by value, so a miss can't be null. Callers must check for it before
    // use, since adding this offset to a finite position gives an infinite one.
    constexpr float inf = std::numeric_limits<float>::infinity();
    StickmanPoseConvertionInfo missing;
    missing.limbName = "NULL";
    missing.relativePosition = engine::Vector3(inf, inf, inf);
    missing.relativeRotation = engine::IdentityRotation();
    return missing;
}

}  // namespace game
