/*
 * Plays states on the animator, applies stored poses and passes the take-off event on to the
 * driver. Initialize has to run first, because it sets the driver and the animator that the other
 * methods go through; with no animator the playback calls start nothing. It also saves the pose
 * the limbs start in, which SetInitializationPose brings back later, and builds the table of
 * offsets between animated and ragdoll limbs.
 */
#include "game/stickman/StickmanAnimationController.h"

#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/stickman/PhysicsUtils.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"

namespace game {

// The animator and the driver reference are not listed, as Initialize sets them at run time.
void StickmanAnimationController::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = StickmanAnimationController;
    f.Field("animationLimbs", &C::animationLimbs)
        .Field("posesHolder", &C::posesHolder)
        .Field("currentAppliedPoseName", &C::currentAppliedPoseName)
        .Field("currentEditorPoseID", &C::currentEditorPoseID)
        .Field("initializationPoseConvertionGroup", &C::initializationPoseConvertionGroup)
        .Field("customTransitions", &C::customTransitions)
        .Field("defaultStuntCrossFade", &C::defaultStuntCrossFade)
        .Field("defaultStuntTransitionTime", &C::defaultStuntTransitionTime)
        .Field("colorSchemes", &C::colorSchemes)
        .Field("inGameSkeletonSpritesColor", &C::inGameSkeletonSpritesColor)
        .Field("currentEditorColorScheme", &C::currentEditorColorScheme)
        .Message("JumpCallback", &C::JumpCallback)
        .Message("OnJumpBlendAnimationCallback", &C::OnJumpBlendAnimationCallback);
}

std::vector<StickmanSkeletonLimb*> StickmanAnimationController::GetSkeletonLimbs() const {
    std::vector<StickmanSkeletonLimb*> limbs;
    limbs.reserve(animationLimbs.size());
    // Empty references are passed on as null, so the result keeps the length and order of
    // animationLimbs and callers must check each entry.
    for (const auto& limb : animationLimbs)
        limbs.push_back(limb.Get());
    return limbs;
}

StickmanAnimationLimb* StickmanAnimationController::GetLimb(std::string_view name) const {
    return StickmanSkeletonUtils::GetSkeletonAnimationLimb(*this, name);
}

void StickmanAnimationController::Initialize(StickmanPhysicsAnimation& driver) {
    // Stored before anything else because GeneratePoseConvertionInfo, at the end, reaches the
    // ragdoll through it.
    animationPhysicsController.Reset(&driver);
    animator.Reset(GetComponent<engine::Animator>());
    for (const auto& limb : animationLimbs) {
        if (!limb) continue;
        if (auto* sprite = limb->GetComponentInChildren<engine::SpriteRenderer>(true)) {
            sprite->sortingOrder =
                StickmanSkeletonUtils::GetAnimationSortingOrder(limb->GetLimbName());
        }
    }
    // The parameter is a speed, the inverse of a duration: 0.35 s gives about 2.86. The time must
    // not be zero.
    if (animator) animator->SetFloat("stunt_transition_speed", 1.0f / defaultStuntTransitionTime);
    // The starting pose has to be saved before "default" is applied, or SetInitializationPose
    // would have nothing but the default placement to return to.
    posesHolder.SavePose(initializationPoseName, *this);
    posesHolder.ApplyPose("default", *this);
    GeneratePoseConvertionInfo();
}

void StickmanAnimationController::JumpCallback() {
    if (StickmanPhysicsAnimation* driver = animationPhysicsController.Get()) driver->JumpCallback();
}

void StickmanAnimationController::InitializeInEditor(StickmanPhysicsAnimation& driver) {
    animationPhysicsController.Reset(&driver);
}

void StickmanAnimationController::ApplyPose(const std::string& poseName) {
    // The recorded name decides what CurrentPose returns, and through its joint group whether
    // PhysicsUtils::MatchJointWithTransform mirrors limbs.
    currentAppliedPoseName = poseName;
    posesHolder.ApplyPose(poseName, *this);
}

// Gives the index in posesHolder.poses, the first one if a name occurs twice, or -1 if it is not
// there.
int StickmanAnimationController::GetPoseID(std::string_view poseName) const {
    for (size_t i = 0; i < posesHolder.poses.size(); ++i) {
        if (posesHolder.poses[i].poseName == poseName) return static_cast<int>(i);
    }
    return -1;
}

const StickmanSkeletonPose* StickmanAnimationController::CurrentPose() const {
    return posesHolder.GetPose(currentAppliedPoseName);
}

// Needs the pose saved by Initialize. The limbs are posed first, so that the ragdoll's clone step
// meets them already in place; without a driver or ragdoll only the pose is applied.
void StickmanAnimationController::SetInitializationPose() {
    posesHolder.ApplyPose(initializationPoseName, *this);
    const StickmanPhysicsAnimation* driver = animationPhysicsController.Get();
    if (driver != nullptr && driver->physicsController) {
        driver->physicsController->CloneLimbsToAnimationLimbs();
    }
}

void StickmanAnimationController::LevelReset() {
    PlayAnimation("standing_idle", -1.0f);
}

void StickmanAnimationController::ShowAllGraphics(bool show) {
    for (engine::SpriteRenderer* sprite : GetComponentsInChildren<engine::SpriteRenderer>()) {
        sprite->SetEnabled(show);
    }
}

void StickmanAnimationController::SetRunSpeed(float runSpeed) {
    if (animator) animator->SetFloat("RunSpeed", runSpeed);
}

float StickmanAnimationController::JumpDirectionParameter(engine::Vector2 jumpDirection) {
    const float a = engine::Mathf::Rad2Deg * std::atan2(jumpDirection.y, jumpDirection.x);
    // Turns the angle from +X into one measured clockwise from up. Direction (1, 1) gives 45 and
    // so 0.5; (1, -1) gives 135, which is clamped to 90 and yields 1. The wrap matters for
    // down-left directions: (-1, -1) gives 225, wrapped to -135, and so 0.
    const float s = PhysicsUtils::WrapAngle(90.0f - a);
    return engine::Mathf::Clamp01(engine::Mathf::Clamp(s, 0.0f, 90.0f) / 90.0f);
}

void StickmanAnimationController::SetJumpFromPositionDirection(engine::Vector2 jumpDirection) {
    if (animator) {
        animator->SetFloat("JumpFromPositionDirection", JumpDirectionParameter(jumpDirection));
    }
}

void StickmanAnimationController::PlayOnLayer(const std::string& state, float crossFadeValue,
                                              int layer) {
    if (!animator) return;
    // Exactly -1 asks for an immediate switch with no cross-fade, as LevelReset does; other values
    // go to CrossFade as they are.
    if (crossFadeValue == -1.0f) {
        animator->Play(state, layer);
    } else {
        animator->CrossFade(state, crossFadeValue, layer);
    }
}

void StickmanAnimationController::PlayAnimation(const std::string& animationName,
                                                float crossFadeValue) {
    PlayOnLayer(animationName, crossFadeValue, 0);
}

void StickmanAnimationController::PlayJointsFrequencyAnimation(const std::string& animationName,
                                                               float crossFadeValue) {
    // Layer 1 leaves the body animation on layer 0 in place.
    PlayOnLayer(animationName, crossFadeValue, 1);
}

void StickmanAnimationController::PlayStuntAnimation(const std::string& stuntName) {
    const CustomStuntAnimationTransition* custom = nullptr;
    // The first entry matching both the previous and the requested stunt wins. Before any stunt
    // has been played the previous name is "[none]".
    for (const CustomStuntAnimationTransition& t : customTransitions) {
        if (t.startStunt == lastPlayedStuntAnimation && t.endStunt == stuntName) {
            custom = &t;
            break;
        }
    }
    if (custom != nullptr) {
        // A transition time of 0.5 sets the speed to 2. The parameter is not put back afterwards,
        // so an entry with -1 runs at whatever speed was set last.
        if (custom->transitionTime != -1.0f && animator) {
            animator->SetFloat("stunt_transition_speed", 1.0f / custom->transitionTime);
        }
        // Only the transition state is started here, not the stunt's own state.
        if (animator) animator->Play(custom->transitionAnimation, 0);
    } else {
        PlayAnimation(stuntName, defaultStuntCrossFade);
    }
    // The requested stunt is remembered, not the transition state, so the next lookup starts from
    // the stunt's name. This happens even without an animator.
    lastPlayedStuntAnimation = stuntName;
}

void StickmanAnimationController::GeneratePoseConvertionInfo() {
    // A table that came filled from the content, or from an earlier call, is kept as it is.
    if (!initializationPoseConvertionGroup.convertionInfos.empty()) return;
    const StickmanPhysicsAnimation* driver = animationPhysicsController.Get();
    StickmanPhysicsController* ragdoll =
        driver != nullptr ? driver->physicsController.Get() : nullptr;
    const StickmanAnimationLimb* root = GetLimb("spine0");
    if (ragdoll == nullptr || root == nullptr) return;
    // Both models go to their local origins so that, under a common parent, the offsets below
    // describe the limbs and not the gap between the models. They are not moved back here.
    GetTransform().SetLocalPosition(engine::Vector3(0.0f));
    ragdoll->GetTransform().SetLocalPosition(engine::Vector3(0.0f));
    // The correction is how far the animated spine is from 90 degrees. With the spine at 80 it is
    // 10, so a limb whose ragdoll twin is turned 30 degrees further is stored with 40.
    const float k = 90.0f - engine::EulerZ(root->GetLimbTransform().Rotation());
    std::vector<StickmanPoseConvertionInfo> infos;
    for (const auto& limb : animationLimbs) {
        if (!limb) continue;
        const StickmanPhysicsLimb* physical = ragdoll->GetLimb(limb->GetLimbName());
        if (physical == nullptr) continue;
        const engine::Transform& a = limb->GetLimbTransform();
        const engine::Transform& p = physical->GetLimbTransform();
        infos.push_back(
            {limb->GetLimbName(), p.Position() - a.Position(),
             engine::FromToRotation(a.Right(), p.Right()) * PhysicsUtils::RotationZ(k)});
    }
    // Assigned only once complete: an early return above leaves the table empty, and a later call
    // tries again.
    initializationPoseConvertionGroup.convertionInfos = std::move(infos);
}

void StickmanAnimationCallbacks::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = StickmanAnimationCallbacks;
    f.Field("physicsAnimation", &C::physicsAnimation)
        .Field("animationController", &C::animationController)
        .Field("physicsController", &C::physicsController)
        .Message("JumpFinalAnimationEvent", &C::JumpFinalAnimationEvent);
}

void StickmanAnimationCallbacks::JumpFinalAnimationEvent() {
    const float now = engine::Time::GameTime();
    // The negative start value lets the first event through. After one at 2.00 s, an event at 2.05
    // is dropped without extending the window, and one at 2.12 is recorded.
    if (lastJumpFinalTime >= 0.0f && now < lastJumpFinalTime + 0.1f) return;
    lastJumpFinalTime = now;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanAnimationController, "StickmanAnimationController")
WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanAnimationCallbacks, "StickmanAnimationCallbacks")
