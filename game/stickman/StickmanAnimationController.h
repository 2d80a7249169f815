#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Color.h"
#include "game/stickman/IStickmanSkeletonHolder.h"
#include "game/stickman/StickmanPoseConvertion.h"
#include "game/stickman/StickmanSkeletonLimb.h"
#include "game/stickman/StickmanSkeletonPose.h"

namespace game {

class StickmanPhysicsAnimation;

// A stunt-to-stunt change that plays its own state instead of the default cross-fade.
struct CustomStuntAnimationTransition {
    std::string startStunt;
    std::string endStunt;
    std::string transitionAnimation;
    float transitionTime = -1.0f;  // seconds; -1 keeps the current transition speed

    static void Describe(engine::FieldBuilder<CustomStuntAnimationTransition>& f) {
        f.Field("startStunt", &CustomStuntAnimationTransition::startStunt)
            .Field("endStunt", &CustomStuntAnimationTransition::endStunt)
            .Field("transitionAnimation", &CustomStuntAnimationTransition::transitionAnimation)
            .Field("transitionTime", &CustomStuntAnimationTransition::transitionTime);
    }
};

struct StickmanAnimationSkeletonColorScheme {
    std::vector<engine::Color> colors;
    static void Describe(engine::FieldBuilder<StickmanAnimationSkeletonColorScheme>& f) {
        f.Field("colors", &StickmanAnimationSkeletonColorScheme::colors);
    }
};

// The animated stickman: fourteen sprite limbs moved by an animator. It is the pose source of
// the character: seat poses place it, the ragdoll's springs follow its limbs' angles, and the
// ragdoll is put on it when the stickman turns to physics.
class StickmanAnimationController : public engine::Behaviour, public IStickmanSkeletonHolder {
public:
    using CustomStuntAnimationTransition = game::CustomStuntAnimationTransition;
    using StickmanAnimationSkeletonColorScheme = game::StickmanAnimationSkeletonColorScheme;

    engine::Ref<StickmanPhysicsAnimation> animationPhysicsController;
    std::vector<engine::Ref<StickmanAnimationLimb>> animationLimbs;
    StickmanSkeletonPoseHolder posesHolder;
    std::string currentAppliedPoseName;
    int currentEditorPoseID = 0;
    StickmanPoseConvertionInfoGroup initializationPoseConvertionGroup;
    engine::Ref<engine::Animator> animator;
    std::vector<CustomStuntAnimationTransition> customTransitions;
    float defaultStuntCrossFade = 0.35f;
    float defaultStuntTransitionTime = 0.35f;
    std::vector<engine::Ref<OutfitItem>> currentModelEquipedItems;
    std::vector<StickmanAnimationSkeletonColorScheme> colorSchemes;
    engine::Color inGameSkeletonSpritesColor = engine::Color::White();
    int currentEditorColorScheme = 0;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Initialize(StickmanPhysicsAnimation& driver);
    void InitializeInEditor(StickmanPhysicsAnimation& driver);
    void ApplyPose(const std::string& poseName);
    int GetPoseID(std::string_view poseName) const;
    // The pose named by currentAppliedPoseName, or null.
    const StickmanSkeletonPose* CurrentPose() const;
    void SetInitializationPose();
    void LevelReset();
    void ShowAllGraphics(bool show);
    void SetRunSpeed(float runSpeed);
    void SetJumpFromPositionDirection(engine::Vector2 jumpDirection);
    // 0 straight up, 1 straight along +X, 0 for anything left of vertical.
    static float JumpDirectionParameter(engine::Vector2 jumpDirection);
    void PlayAnimation(const std::string& animationName, float crossFadeValue);
    void PlayJointsFrequencyAnimation(const std::string& animationName, float crossFadeValue);
    void PlayStuntAnimation(const std::string& stuntName);
    void OnJumpBlendAnimationCallback() {}
    // The take-off event of the standing jump arrives here, on the animated object, and goes on
    // to the driver.
    void JumpCallback();
    const std::string& LastPlayedStuntAnimation() const { return lastPlayedStuntAnimation; }

    void GeneratePoseConvertionInfo();
    const StickmanPoseConvertionInfoGroup& GetInitializationConvertionGroup() const {
        return initializationPoseConvertionGroup;
    }
    StickmanAnimationLimb* GetLimb(std::string_view name) const;

    std::vector<StickmanSkeletonLimb*> GetSkeletonLimbs() const override;
    const std::vector<engine::Ref<OutfitItem>>& GetCurrentEquipedItems() const override {
        return currentModelEquipedItems;
    }
    void SetCurrentEquipedItems(std::vector<engine::Ref<OutfitItem>> items) override {
        currentModelEquipedItems = std::move(items);
    }

    static constexpr const char* initializationPoseName = "[initializationPose]";

private:
    void PlayOnLayer(const std::string& state, float crossFadeValue, int layer);
    std::string lastPlayedStuntAnimation = "[none]";
};

// Sits beside the animator and notes when the final jump event of a clip arrives (at most once
// per 0.1 s); nothing else follows from it.
class StickmanAnimationCallbacks : public engine::Behaviour {
public:
    engine::Ref<StickmanPhysicsAnimation> physicsAnimation;
    engine::Ref<StickmanAnimationController> animationController;
    engine::Ref<engine::Behaviour> physicsController;

    static void Describe(engine::FieldBuilder<engine::Component>& f);
    void JumpFinalAnimationEvent();
    float LastJumpFinalTime() const { return lastJumpFinalTime; }

private:
    float lastJumpFinalTime = -1.0f;
};

}  // namespace game
