/*
 * Runs a stickman as two bodies: a sprite model posed by an animator, and a ragdoll whose joints
 * are steered towards that model. Initialize has to run before play, since it pairs the limbs and
 * records the position LevelReset restores. A jump goes through HandOverToPhysics, which puts the
 * ragdoll where the model stands; force, graphics and colliders follow in that order. The hidden
 * model keeps playing clips afterwards, because the joint matching reads its limb angles. Update
 * steps the joints, then samples the run and may end it through IStickmanLevel.
 */
#include "game/stickman/StickmanPhysicsAnimation.h"

#include <algorithm>
#include <limits>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {

void StickmanPhysicsAnimation::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = StickmanPhysicsAnimation;
    // The strings are the keys content and messages use, so they must stay as they are even if a
    // member is renamed. The saved jump and the run statistics are runtime state and are left out.
    f.Field("stickmanPlayer", &C::stickmanPlayer)
        .Field("animationController", &C::animationController)
        .Field("physicsController", &C::physicsController)
        .Field("usePhysicsAnimation", &C::usePhysicsAnimation)
        .Field("useJointsInfoAnimation", &C::useJointsInfoAnimation)
        .Field("useMatchJointsAngles", &C::useMatchJointsAngles)
        .Field("useDynamicJointsFrequency", &C::useDynamicJointsFrequency)
        .Field("useAutoGrab", &C::useAutoGrab)
        .Field("conditionsDelay", &C::conditionsDelay)
        .Message("JumpCallback", &C::JumpCallback);
}

void StickmanPhysicsAnimation::Initialize() {
    StickmanAnimationController* model = animationController.Get();
    StickmanPhysicsController* ragdoll = physicsController.Get();
    if (model == nullptr || ragdoll == nullptr) {
        engine::Log::Errorf("Stickman \"{}\": the driver needs an animation model and a ragdoll",
                            GetGameObject().GetName());
        return;
    }
    // Taken before anything poses or moves the model, so LevelReset can put it back here.
    animationControllerStartPosition = model->GetTransform().Position();
    connectedLimbs = StickmanSkeletonUtils::GetConnectedLimbs(model->GetSkeletonLimbs(),
                                                              ragdoll->GetSkeletonLimbs());
    connectedSpecializedLimbs =
        StickmanSkeletonUtils::GetConnectedSpecializedLimbs(*model, *ragdoll);
    model->Initialize(*this);
    ragdoll->Initialize(*this);
    // The pose goes on before the ragdoll's physics is set up, so that setup finds the animated
    // limbs already in their start pose.
    model->SetInitializationPose();
    ragdoll->InitializePhysics();
}

// Leaves the ragdoll's physics alone and does not fill connectedSpecializedLimbs, so GetLimbsPair
// finds nothing after this set-up alone.
void StickmanPhysicsAnimation::InitializeInEditor() {
    StickmanAnimationController* model = animationController.Get();
    StickmanPhysicsController* ragdoll = physicsController.Get();
    if (model == nullptr || ragdoll == nullptr) return;
    animationControllerStartPosition = model->GetTransform().Position();
    connectedLimbs = StickmanSkeletonUtils::GetConnectedLimbs(model->GetSkeletonLimbs(),
                                                              ragdoll->GetSkeletonLimbs());
    model->Initialize(*this);
    ragdoll->InitializeInEditor(*this);
    model->SetInitializationPose();
    model->ShowAllGraphics(true);
}

std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>
StickmanPhysicsAnimation::GetSkeletonLimbsPair(std::string_view name) const {
    for (const auto& pair : connectedLimbs) {
        // The list holds raw pointers, so a destroyed limb is skipped before its name is read. The
        // second limb is not tested here; callers check it themselves.
        if (engine::IsLiving(pair.first) && pair.first->GetLimbName() == name) return pair;
    }
    return {nullptr, nullptr};
}

std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*> StickmanPhysicsAnimation::GetLimbsPair(
    std::string_view name) const {
    for (const auto& pair : connectedSpecializedLimbs) {
        if (engine::IsLiving(pair.first) && pair.first->GetLimbName() == name) return pair;
    }
    return {nullptr, nullptr};
}

void StickmanPhysicsAnimation::LevelReset() {
    if (StickmanAnimationController* model = animationController.Get()) {
        model->LevelReset();
        model->GetTransform().SetPosition(animationControllerStartPosition);
    }
}

// Leaves the ragdoll's graphics and colliders to the caller, so a jump can apply its force first.
// The ragdoll object is activated before its physics is set up, and its limbs are placed last.
// With either body missing nothing changes.
void StickmanPhysicsAnimation::HandOverToPhysics() {
    StickmanPhysicsController* ragdoll = physicsController.Get();
    StickmanAnimationController* model = animationController.Get();
    if (ragdoll == nullptr || model == nullptr) return;
    ragdoll->GetGameObject().SetActive(true);
    ragdoll->InitializePhysics();
    model->ShowAllGraphics(false);
    ragdoll->CloneLimbsToAnimationLimbs();
}

void StickmanPhysicsAnimation::EnableLimbColliders() {
    if (StickmanPhysicsController* ragdoll = physicsController.Get()) {
        ragdoll->UseComponentFunc<engine::Collider>(
            [](engine::Collider& collider) { collider.SetEnabled(true); });
    }
}

void StickmanPhysicsAnimation::TurnToPhysics() {
    HandOverToPhysics();
    if (StickmanPhysicsController* ragdoll = physicsController.Get())
        ragdoll->ShowAllGraphics(true);
    EnableLimbColliders();
}

void StickmanPhysicsAnimation::RunJump(const JumpEventParams& params) {
    HandOverToPhysics();
    StickmanPhysicsController* ragdoll = physicsController.Get();
    if (ragdoll == nullptr) return;
    // The force is scaled here but not in JumpCallback: a jumpForce of 2 arrives as 1000 from a
    // run and as 2 from a standing jump.
    ragdoll->ApplyJumpForce(params.jumpDirection, params.jumpForce * 500.0f);
    ragdoll->ShowAllGraphics(true);
    // The model is hidden by now; the clip gives the ragdoll's joints angles to follow in the air.
    if (animationController) animationController->PlayAnimation("stunt_stretch_0", 0.15f);
    EnableLimbColliders();
}

// Only starts the take-off clip. The direction and force wait in the saved fields until the clip's
// event reaches JumpCallback, so a second call before then replaces them.
void StickmanPhysicsAnimation::JumpFromPosition(engine::Vector2 jumpDirection, float jumpForce) {
    savedJumpDirection = jumpDirection;
    savedJumpForce = jumpForce;
    if (StickmanAnimationController* model = animationController.Get()) {
        model->SetJumpFromPositionDirection(jumpDirection);
        model->PlayAnimation("jump_from_position_blend", 0.5f);
    }
}

void StickmanPhysicsAnimation::JumpCallback() {
    HandOverToPhysics();
    StickmanPhysicsController* ragdoll = physicsController.Get();
    if (ragdoll == nullptr) return;
    ragdoll->ApplyJumpForce(savedJumpDirection, savedJumpForce);
    ragdoll->ShowAllGraphics(true);
    if (animationController) animationController->PlayAnimation("stunt_stretch_0", 0.15f);
    EnableLimbColliders();
}

void StickmanPhysicsAnimation::StartRun(const RunStartEventParams& /*params*/) {
    if (animationController) animationController->PlayAnimation("run", 0.5f);
}

void StickmanPhysicsAnimation::ActivateStunt(const std::string& stuntName) {
    PlayStuntAnimation(stuntName);
}

void StickmanPhysicsAnimation::PlayStuntAnimation(const std::string& stuntName) {
    if (animationController) animationController->PlayStuntAnimation(stuntName);
}

void StickmanPhysicsAnimation::PlayNonPhysicsAnimation(const std::string& animationName,
                                                       float crossFadeValue) {
    if (animationController) animationController->PlayAnimation(animationName, crossFadeValue);
}

// Sets the state on the ragdoll at once, with no blending, so the cross-fade value has no effect.
void StickmanPhysicsAnimation::PlayJointsFrequencyAnimation(JointsFrequencyState state,
                                                            float /*crossFadeValue*/) {
    if (physicsController) physicsController->SetJointsFrequency(state);
}

void StickmanPhysicsAnimation::MatchJointAngle() {
    if (physicsController) physicsController->MatchJointsWithAnimation();
}

void StickmanPhysicsAnimation::Update() {
    StickmanPhysicsController* ragdoll = physicsController.Get();
    if (ragdoll == nullptr) return;
    if (usePhysicsAnimation) {
        if (ragdoll->useBuoyancyPhysics) ragdoll->UpdateBuoyancyInfo();
        if (useDynamicJointsFrequency) {
            ragdoll->UpdateJointsFreqency();
        } else {
            ragdoll->UpdateGroundedInfo();
        }
        if (useJointsInfoAnimation) ragdoll->MatchJointsInfo();
        if (useMatchJointsAngles) ragdoll->MatchJointsWithAnimation();
    }
    // Needs both this driver's flag and the ragdoll's own, and works even with usePhysicsAnimation
    // off.
    if (useAutoGrab && ragdoll->useAutoGrab) ragdoll->StepGrab();
    SampleRunStatistics();
}

void StickmanPhysicsAnimation::SampleRunStatistics() {
    StickmanPhysicsController* ragdoll = physicsController.Get();
    const StickmanPhysicsLimb* root = ragdoll->GetLimb("spine0");
    // Air time and the maxima are kept for any stickman with a ragdoll; the end-of-run tests
    // further down concern the level's player during gameplay. The maxima start at 0, so they
    // never go negative.
    if (!ragdoll->isGrounded) airTime += engine::Time::DeltaTime();
    if (root == nullptr) return;
    const engine::Vector3 p = root->GetLimbTransform().Position();
    maxYPos = std::max(maxYPos, p.y);
    maxXPos = std::max(maxXPos, p.x);

    IStickmanLevel* level = IStickmanLevel::Get();
    if (level == nullptr || !level->IsGameplay() || !stickmanPlayer ||
        !level->IsLevelPlayer(*stickmanPlayer)) {
        return;
    }
    const float now = engine::Time::GameTime();
    if (ragdoll->isInBuoyancy &&
        now > ragdoll->lastBuoyancyEnterTime + stickmanPlayer->buoyancyEndGameTime) {
        level->EndGame();
        return;
    }
    const engine::Rigidbody* body = root->rb.Get();
    // Squared speed is compared with the squared threshold, 0.5 * 0.5 = 0.25, which avoids a
    // square root. A root without a body counts as standing still.
    const float v2 = body != nullptr ? glm::dot(body->Velocity(), body->Velocity()) : 0.0f;
    constexpr float threshold2 = rootLimbVelocityThreshold * rootLimbVelocityThreshold;
    if (StaysInPlace(p, now) || p.y < outOfTheWorldY) {
        level->EndGame();
        return;
    }
    if (conditionExists) {
        // With a delay of 2, a ragdoll that slows down at 10.0 s ends the run on the first frame
        // after 12.0 s. The delay is tested before the speed, so moving again on that very frame
        // comes too late; any earlier frame above the threshold cancels the wait.
        if (now > lastConditionTime + conditionsDelay) {
            level->EndGame();
        } else if (v2 > threshold2) {
            conditionExists = false;
            lastConditionTime = std::numeric_limits<float>::max();
        }
    } else if (v2 < threshold2) {
        conditionExists = true;
        lastConditionTime = now;
    }
}

bool StickmanPhysicsAnimation::StaysInPlace(const engine::Vector3& p, float now) {
    // Distance is measured from the spot where the clock started, not from the last frame, so slow
    // drift adds up. At 0.25 units per second the limb leaves the 2-unit radius after 8 s and the
    // clock restarts; at 0.1 it has moved only 1 unit after 10 s and counts as staying.
    if (settleSince < 0.0f || glm::length(p - settleSpot) > settleRadius) {
        settleSpot = p;
        settleSince = now;
        return false;
    }
    return now > settleSince + settleTime;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanPhysicsAnimation, "StickmanPhysicsAnimation")
