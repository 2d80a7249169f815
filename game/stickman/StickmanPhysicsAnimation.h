#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/stickman/JointsFrequency.h"
#include "game/stickman/StickmanSkeletonLimb.h"

namespace game {

class StickmanPlayer;
class StickmanAnimationController;
class StickmanPhysicsController;
class StickmanPhysicsLimb;

struct JumpEventParams {
    engine::Vector2 jumpDirection{0.0f};
    float jumpForce = 0.0f;
};

struct RunStartEventParams {
    float runForce = 0.0f;
};

// Ties one stickman's animated model and ragdoll together: brings both up in order, steps the
// ragdoll's joint work every frame, hands the stickman over to physics, samples air time and the
// greatest height and distance, and ends the level player's run once the ragdoll has rested.
class StickmanPhysicsAnimation : public engine::Behaviour {
public:
    engine::Ref<StickmanPlayer> stickmanPlayer;
    engine::Ref<StickmanAnimationController> animationController;
    engine::Ref<StickmanPhysicsController> physicsController;
    std::vector<std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*>> connectedLimbs;
    // The animated limb comes first and its ragdoll counterpart second. MatchJointsInfo copies
    // spring and damper from first to second, and tests both for life because raw pointers don't
    // clear themselves.
    std::vector<std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*>> connectedSpecializedLimbs;
    bool usePhysicsAnimation = true;
    // When false, the ragdoll controller's Initialize doesn't load the joint springs and dampers
    // of the current frequency state.
    bool useJointsInfoAnimation = true;
    bool useMatchJointsAngles = true;
    bool useDynamicJointsFrequency = true;
    bool useAutoGrab = true;
    engine::Vector2 savedJumpDirection{0.0f};
    float savedJumpForce = 0.0f;
    float conditionsDelay = 2.0f;
    float lastConditionTime = 0.0f;
    bool conditionExists = false;
    float airTime = 0.0f;
    float maxYPos = 0.0f;
    float maxXPos = 0.0f;

    static constexpr float rootLimbVelocityThreshold = 0.5f;
    // A ragdoll that keeps stirring where it lies (rocking on a prop, its limbs working against
    // the ground) may never pass the rest test: once spine0 has stayed within settleRadius of
    // one spot for settleTime seconds of game time, the run ends as if it had come to rest.
    static constexpr float settleRadius = 2.0f;
    static constexpr float settleTime = 10.0f;
    // A ragdoll carried off the end of a level falls for good: once spine0 is this far down (far
    // under the lowest ground of any level) the run ends.
    static constexpr float outOfTheWorldY = -100.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Initialize();
    void InitializeInEditor();
    void LevelReset();
    void TurnToPhysics();
    void RunJump(const JumpEventParams& params);
    void JumpFromPosition(engine::Vector2 jumpDirection, float jumpForce);
    void JumpCallback();
    void StartRun(const RunStartEventParams& params);
    void ActivateStunt(const std::string& stuntName);
    void PlayStuntAnimation(const std::string& stuntName);
    void PlayNonPhysicsAnimation(const std::string& animationName, float crossFadeValue);
    void PlayJointsFrequencyAnimation(JointsFrequencyState state, float crossFadeValue);
    void MatchJointAngle();
    std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*> GetSkeletonLimbsPair(
        std::string_view name) const;
    // Callers must test each half for null; the ragdoll controller's Initialize does so before it
    // reads the animated limb's rotations.
    std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*> GetLimbsPair(
        std::string_view name) const;

    void Update() override;

private:
    void HandOverToPhysics();
    void EnableLimbColliders();
    void SampleRunStatistics();
    // True once spine0 at p has stayed near one spot for settleTime.
    bool StaysInPlace(const engine::Vector3& p, float now);
    engine::Vector3 animationControllerStartPosition{0.0f};
    engine::Vector3 settleSpot{0.0f};
    float settleSince = -1.0f;  // negative: no spot taken yet
};

}  // namespace game
