/*
 * Gives other code one transform per limb and exposes the limb fields to content under two
 * registered component names.
 */
#include "game/stickman/StickmanSkeletonLimb.h"

#include "engine/content/ClassRegistry.h"

namespace game {

engine::Transform& StickmanSkeletonLimb::GetLimbTransform() const {
    if (engine::Transform* t = limb.Get()) return *t;
    return GetTransform();
}

void StickmanSkeletonLimb::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("limbName", &StickmanSkeletonLimb::limbName).Field("limb", &StickmanSkeletonLimb::limb);
}

void StickmanAnimationLimb::Describe(engine::FieldBuilder<engine::Component>& f) {
    // The base fields are listed by the base itself: limbName and limb are private there, so this
    // class can't name them.
    StickmanSkeletonLimb::Describe(f);
    f.Field("spring", &StickmanAnimationLimb::spring)
        .Field("damper", &StickmanAnimationLimb::damper);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanSkeletonLimb, "StickmanSkeletonLimb")
WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanAnimationLimb, "StickmanAnimationLimb")
