/*
 * Checks with fixed numbers how a joint state is picked from a list of threshold rules, and how a
 * contact becomes damage and then a colour flash. The functions under test get their input as
 * arguments, so no engine is built here.
 */
#include <gtest/gtest.h>

#include "game/stickman/JointsFrequency.h"
#include "game/stickman/PhysicsUtils.h"
#include "game/stickman/StickmanDamage.h"

using namespace game;

namespace {

TEST(StickmanJointsFrequency, RulesPickTheFirstThresholdReached) {
    // The first number of a rule is its threshold for "air", the second for "ground"; 99 puts one
    // out of normal reach. With 0.3 in the air neither 0.5 nor 99 is reached, so the default comes
    // back, while on the ground 0.2 is. "water" matches neither column, so even 1000 gives the
    // default.
    const std::vector<JointsFrequencyStateCondition> conditions = {
        {JointsFrequencyState::strong_1_joint, 0.5f, 99.0f},
        {JointsFrequencyState::weak_2_joint, 99.0f, 0.2f}};
    EXPECT_EQ(GetJointsFrequencyStateByCondition(conditions, 0.6f, "air"),
              JointsFrequencyState::strong_1_joint);
    EXPECT_EQ(GetJointsFrequencyStateByCondition(conditions, 0.3f, "air"),
              JointsFrequencyState::default_joint);
    EXPECT_EQ(GetJointsFrequencyStateByCondition(conditions, 0.3f, "ground"),
              JointsFrequencyState::weak_2_joint);
    EXPECT_EQ(GetJointsFrequencyStateByCondition(conditions, 1000.0f, "water"),
              JointsFrequencyState::default_joint);
    // The order sets the priority: both rules hold, the first wins.
    EXPECT_EQ(GetJointsFrequencyStateByCondition(conditions, 100.0f, "ground"),
              JointsFrequencyState::strong_1_joint);
    EXPECT_EQ(JointsFrequencyStateName(JointsFrequencyState::weak_4_joint), "weak_4_joint");
    EXPECT_EQ(JointsFrequencyStateName(JointsFrequencyState::strong_2_joint), "strong_2_joint");
}

TEST(StickmanDamage, CollisionFlashStrengthAndTiming) {
    DamageEffectParameters p;
    p.minCollisionDamageThreshold = 100;
    p.maxCollisionDamage = 1100;
    p.normalLimbColor = engine::Color(1, 1, 1, 1);
    p.maxDamageColor = engine::Color(1, 0, 0, 1);
    p.colorLerpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    // 600 lies halfway between 100 and 1100: (600 - 100) / 1000 = 0.5. The linear curve passes
    // that on, so green drops from 1 to 0.5.
    const CollisionFlash half = GetCollisionFlash(p, 600);
    EXPECT_FLOAT_EQ(half.damage.damagePercent, 0.5f);
    EXPECT_FLOAT_EQ(half.transitionIn, 0.05f);
    EXPECT_FLOAT_EQ(half.transitionOut, 0.6f);
    EXPECT_FLOAT_EQ(half.finalColor.g, 0.5f);

    // Beyond the maximum the percentage keeps growing, (2200 - 100) / 1000 = 2.1, but the colour
    // stops at the full damage colour.
    const CollisionFlash hard = GetCollisionFlash(p, 2200);
    EXPECT_GT(hard.damage.damagePercent, 1.0f);
    EXPECT_FLOAT_EQ(hard.transitionIn, 0.03f);
    EXPECT_FLOAT_EQ(hard.transitionOut, 0.9f);
    EXPECT_EQ(hard.finalColor, p.maxDamageColor);

    // Just above the threshold the share is 10 / 1000 = 0.01, and the fade-in is 0.1 * (1 - 0.01)
    // = 0.099.
    const CollisionFlash light = GetCollisionFlash(p, 110);
    EXPECT_NEAR(light.transitionIn, 0.099f, 1e-6);
    EXPECT_FLOAT_EQ(light.transitionOut, 0.3f);
}

TEST(StickmanDamage, DamageOfAContact) {
    // The lengths are multiplied, 5 * 2 * 5 = 50, so a contact without impulse does no damage at
    // any speed.
    EXPECT_FLOAT_EQ(PhysicsUtils::GetDamageByCollision({3, 4, 0}, {0, 2, 0}), 50.0f);
    EXPECT_FLOAT_EQ(PhysicsUtils::GetDamageByCollision({3, 4, 0}, {0, 0, 0}), 0.0f);
}

}  // namespace
