/*
 * Steps a spawned stickman through hits, death, rest, stunts, jumps and reset, and checks the
 * ragdoll, the animated model and what the level and the effects recorded. Spawn gives the player,
 * and Ragdoll, Model and Driver reach its parts. Sixty frames make one simulated second, so the
 * frame counts are times chosen to fall on one side of a limit. The tests assign level.player
 * themselves, because fractures and the end of the run are counted for that player alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/camera/CameraFollow.h"
#include "game/stickman/PhysicsUtils.h"
#include "tests/game/stickman/StickmanFixture.h"

using namespace game;
using stickman_test::StickmanTest;

namespace {

// Counts limbs of type child that have no hinge joint left. The root is not a child, so it never
// counts as loose.
int LooseLimbs(StickmanPhysicsController& ragdoll) {
    int loose = 0;
    for (const auto& limb : ragdoll.physicsLimbs) {
        if (limb->GetPhysicsLimbType() == PhysicsLimbType::child && !limb->hj) ++loose;
    }
    return loose;
}

TEST_F(StickmanTest, FracturesCountOnlyForTheLevelPlayer) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    StickmanPlayer* other = Spawn({5, 3, 0});
    Frames(1);
    level.player = player;
    for (StickmanPlayer* p : {player, other}) {
        // Contacts of 501 and 499 lie just either side of the fracture limit. Four hits land in
        // all, two on each stickman, and only the level player's harder one is counted.
        StickmanPhysicsLimb& limb = *Ragdoll(*p).GetLimb("spine1");
        limb.GetCollisionDamage({Contact(501), &limb.GetGameObject(), nullptr});
        limb.GetCollisionDamage({Contact(499), &limb.GetGameObject(), nullptr});
    }
    EXPECT_EQ(level.fractures, 1);
    EXPECT_GT(effects.dust, 0);
}

TEST_F(StickmanTest, NoReactionBeforeGameplay) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(1);
    level.player = player;
    // Set after the bring-up frame and before the hit. The contact of 5000 is ten times the
    // strength that counts as a fracture in play, so only this flag can explain the silence.
    level.beforeGameplay = true;
    StickmanPhysicsLimb& limb = *Ragdoll(*player).GetLimb("head");
    limb.GetCollisionDamage({Contact(5000), &limb.GetGameObject(), nullptr});
    EXPECT_EQ(level.fractures, 0);
    EXPECT_TRUE(effects.sounds.empty());
    EXPECT_EQ(effects.dust, 0);
}

TEST_F(StickmanTest, ScreamsAreRateLimited) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(31);  // past the first half second, so the first scream may play
    level.player = player;
    StickmanPhysicsLimb& limb = *Ragdoll(*player).GetLimb("head");
    const float threshold = Ragdoll(*player).collisionDamageParameters.minCollisionDamageThreshold;
    // Dividing by the normalizer undoes the scaling that the player applies to a hit, so the
    // damage comes out at 1.5 times the threshold.
    const float raw = 1.5f * threshold / StickmanPlayer::damageNormalizer;  // above T, below 2T
    limb.GetCollisionDamage({Contact(raw), &limb.GetGameObject(), nullptr});
    Frames(12);  // 0.2 s later
    limb.GetCollisionDamage({Contact(raw), &limb.GetGameObject(), nullptr});
    EXPECT_EQ(effects.Count("scream_0"), 1);
    EXPECT_EQ(effects.Count("impact_4"), 1);
    EXPECT_EQ(effects.Count("impact_1"), 2);  // its own interval is the effects service's
    // With the 12 frames before, this makes 36 frames or 0.6 s since the first scream, so the next
    // may play. The hit at 0.2 s came too early.
    Frames(24);
    limb.GetCollisionDamage({Contact(raw), &limb.GetGameObject(), nullptr});
    EXPECT_EQ(effects.Count("scream_0"), 2);
}

TEST_F(StickmanTest, DeathSplitsFourLimbsLoose) {
    // A fixed seed makes the random choices at death the same in each run.
    engine::Random::InitState(3);
    const engine::GameObject* tpl = engine::Resources::LoadTemplate("Templates/Stickman/Stickman");
    ASSERT_NE(tpl, nullptr);
    // A stickman whose maximum health is 0 dies while it is brought up.
    engine::GameObject* copy = engine::Instantiate(*tpl, {0, 3, 0}, engine::IdentityRotation());
    StickmanPlayer* player = copy->GetComponent<StickmanPlayer>();
    // Has to be set before the first frame, since that is when the health is taken from the
    // maximum.
    player->maxHealth = 0;
    Frames(1);
    EXPECT_EQ(player->playerState, StickmanPlayerState::dead);
    EXPECT_EQ(player->LimbsSplitOnDeath(), 4);
    EXPECT_EQ(LooseLimbs(Ragdoll(*player)), 4);
    // The player is already dead, so a second fatal value must not split more limbs: the count
    // stays at 4.
    player->SetHealth(-5);  // dies once only
    Frames(1);
    EXPECT_EQ(LooseLimbs(Ragdoll(*player)), 4);
}

TEST_F(StickmanTest, BulletWithoutProtectionKills) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(1);
    player->abilityProtectionPercent = 0;
    Ragdoll(*player).GetLimb("spine2")->GetBulletDamage({{}, 1.0f, {1, 0, 0}});
    // Without protection the health is not merely used up but becomes minus infinity, so no amount
    // of remaining health could survive the bullet.
    EXPECT_TRUE(std::isinf(player->health()) && player->health() < 0);
    EXPECT_EQ(player->playerState, StickmanPlayerState::dead);

    StickmanPlayer* protectedPlayer = Spawn({5, 3, 0});
    Frames(1);
    protectedPlayer->abilityProtectionPercent = 1;
    protectedPlayer->bulletDamageOutfitProtectionPercent = 1;  // the 0.2 multiplier
    Ragdoll(*protectedPlayer).GetLimb("spine2")->GetBulletDamage({{}, 0.5f, {1, 0, 0}});
    // The unprotected part is 0.5 * 3 * 25 = 37.5. The outfit's multiplier of 0.2 leaves 7.5, so
    // the health ends at 92.5.
    EXPECT_FLOAT_EQ(protectedPlayer->health(), 100 - 0.5f * 3 * 25 * 0.2f);
}

TEST_F(StickmanTest, RestEndsTheRunOnlyForTheLevelPlayer) {
    StickmanPlayer* bystander = Spawn({0, 0, 0});
    // Four seconds are enough for a stickman to settle and rest, yet the run goes on, because
    // level.player has not been set to it.
    Frames(240);
    EXPECT_EQ(level.endGames, 0);
    EXPECT_GT(Driver(*bystander).maxYPos, 0.9f);
    level.player = Spawn({5, 0, 0});
    // It topples, settles and rests its two seconds: about four seconds in all.
    Frames(300);
    EXPECT_EQ(level.endGames, 1);
}

// The run ends after two seconds without a break below a speed that lies between 0.4 and 0.6. The
// two slow stretches add up to 3.8 s but must not be summed. Only the last 12 frames bring the
// second stretch to 126 frames, or 2.1 s.
TEST_F(StickmanTest, RestTimerRestartsWhenTheRootSpeedsUp) {
    StickmanPlayer* player = Spawn({0, 0, 0});
    level.player = player;
    StickmanPhysicsAnimation& driver = Driver(*player);
    driver.usePhysicsAnimation = false;
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    Frames(1);
    // The whole ragdoll glides at the test's speed, clear of the ground.
    auto runAt = [&](float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Repeated before each frame, so that joints and contacts cannot change the speed for
            // longer than one step.
            ragdoll.ApplyRbFuncToAllLimbs([speed](engine::Rigidbody& b) {
                b.SetUseGravity(false);
                b.SetVelocity({0, speed, 0});
            });
            Frames(1);
        }
    };
    runAt(0.4f, 114);  // 1.9 s slow
    runAt(0.6f, 6);
    runAt(0.4f, 114);  // the timer began again at the second slow-down
    EXPECT_EQ(level.endGames, 0);
    runAt(0.4f, 12);
    EXPECT_EQ(level.endGames, 1);
}

TEST_F(StickmanTest, StuntsUseTheirCustomTransitions) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(1);
    StickmanAnimationController& model = Model(*player);
    engine::Animator& animator = *model.animator;
    // The first two names are the stunt played last and the one asked for. The third is the state
    // that plays instead, and the last is its speed, where -1 leaves the animator's value alone.
    model.customTransitions.push_back({"stunt_tuck", "stunt_tuck", "stunt_spread", -1.0f});
    animator.SetFloat("stunt_transition_speed", 7.0f);
    model.PlayStuntAnimation("stunt_tuck");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(0), "stunt_tuck");
    model.PlayStuntAnimation("stunt_tuck");  // the same stunt again: its transition plays
    EXPECT_EQ(animator.CurrentStateName(0), "stunt_spread");
    EXPECT_FLOAT_EQ(animator.GetFloat("stunt_transition_speed"), 7.0f);  // -1 keeps the speed
    // The name asked for is remembered, not the state that played in its place. The next call
    // depends on this: it looks for a transition from stunt_tuck, although stunt_spread is on
    // screen.
    EXPECT_EQ(model.LastPlayedStuntAnimation(), "stunt_tuck");
    model.PlayStuntAnimation("stunt_spread");  // from the content: tuck -> spread
    EXPECT_EQ(animator.CurrentStateName(0), "stunt_tuck_to_spread");
    EXPECT_NEAR(animator.GetFloat("stunt_transition_speed"), 4.0f, 1e-4);
    EXPECT_EQ(model.GetPoseID("bike"), 1);
    // An unknown pose gives -1, so a caller has to test the result before using it as an index.
    EXPECT_EQ(model.GetPoseID("no such pose"), -1);
}

TEST(StickmanJump, DirectionParameter) {
    struct Case {
        engine::Vector2 direction;
        float value;
    };
    // The value goes from 0 for straight up to 1 for straight right, with the diagonal between
    // them at 0.5. Directions beyond that range stay at its ends: down and right gives 1, and both
    // directions to the left give 0.
    for (const Case c : {Case{{0, 1}, 0}, Case{{1, 0}, 1}, Case{{1, 1}, 0.5f}, Case{{-1, 1}, 0},
                         Case{{1, -1}, 1}, Case{{-1, -1}, 0}}) {
        EXPECT_NEAR(StickmanAnimationController::JumpDirectionParameter(c.direction), c.value, 1e-5)
            << c.direction.x << "," << c.direction.y;
    }
}

TEST_F(StickmanTest, PlacingTheRagdollClearsOrKeepsVelocities) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    ragdoll.ApplyRbFuncToAllLimbs([](engine::Rigidbody& b) { b.SetVelocity({3, 0, 0}); });
    // A callback replaces the default treatment of the bodies. This one does nothing, so the
    // velocity of 3 survives, while the call without an argument sets the velocities to zero.
    ragdoll.CloneLimbsToAnimationLimbs([](engine::Rigidbody&) {});
    EXPECT_FLOAT_EQ(ragdoll.GetLimb("head")->rb->Velocity().x, 3);
    ragdoll.CloneLimbsToAnimationLimbs();
    for (const auto& limb : ragdoll.physicsLimbs) {
        EXPECT_EQ(limb->rb->Velocity(), engine::Vector3(0)) << limb->GetLimbName();
    }
}

TEST_F(StickmanTest, LeftFacingRagdollPutsArmsAndFeetOnTheOtherSide) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    StickmanAnimationController& model = Model(*player);
    // With the animator off the model keeps its pose, so both placements are measured against the
    // same limb positions.
    model.animator->SetEnabled(false);
    Frames(1);
    for (StickmanPoseConvertionInfo& info :
         model.initializationPoseConvertionGroup.convertionInfos) {
        info.relativePosition = {0.1f, 0, 0};
    }
    auto offsetOf = [&](const char* name) {
        return ragdoll.GetLimb(name)->GetTransform().Position() -
               model.GetLimb(name)->GetLimbTransform().Position();
    };
    ragdoll.CloneLimbsToAnimationLimbs();
    const engine::Vector3 handRight = offsetOf("rarm2"), footRight = offsetOf("rleg3"),
                          chestRight = offsetOf("spine2"), thighRight = offsetOf("rleg1");
    ragdoll.physicsCharacterOrientation = PhysicsCharacterOrientation::left;
    ragdoll.CloneLimbsToAnimationLimbs();
    // Mirrored offsets cancel, so their sum is near zero for the forearm and the foot. The chest
    // and the thigh keep their side, so there the difference is near zero.
    EXPECT_NEAR(glm::length(offsetOf("rarm2") + handRight), 0, 1e-4);
    EXPECT_NEAR(glm::length(offsetOf("rleg3") + footRight), 0, 1e-4);
    EXPECT_NEAR(glm::length(offsetOf("spine2") - chestRight), 0, 1e-4);
    EXPECT_NEAR(glm::length(offsetOf("rleg1") - thighRight), 0, 1e-4);
    // Offsets of zero would also pass the sums above. This shows that the 0.1 shift really took
    // effect.
    EXPECT_GT(glm::length(handRight), 0.09f);
}

TEST_F(StickmanTest, JumpPushesEveryLimbAlike) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    // Gravity is off and the limbs stand still, so any speed read later comes from the jump.
    ragdoll.ApplyRbFuncToAllLimbs([](engine::Rigidbody& b) {
        b.SetUseGravity(false);
        b.SetVelocity({0, 0, 0});
    });
    ragdoll.ApplyJumpForce({0, 0}, 1000);  // no direction, no push
    Frames(1);
    EXPECT_LT(glm::length(ragdoll.GetLimb("head")->rb->Velocity()), 1e-3f);
    // The direction is brought to length one first: (3, 4) has length 5, which gives (0.6, 0.8).
    // The force does not grow with the length of the vector passed in.
    Driver(*player).RunJump({{3, 4}, 1});  // 500 N along (0.6, 0.8) on each limb
    Frames(1);
    StickmanPhysicsLimb& arm = *ragdoll.GetLimb("rarm2");
    StickmanPhysicsLimb& chest = *ragdoll.GetLimb("spine1");
    // The lighter limb picks up more speed from the same force.
    EXPECT_GT(arm.rb->Velocity().y, chest.rb->Velocity().y);
    EXPECT_GT(chest.rb->Velocity().y, 0.0f);
}

}  // namespace

namespace {

TEST_F(StickmanTest, StandingJumpTakesOffOnItsAnimationEvent) {
    StickmanPlayer* player = Spawn({0, 0, 0});
    Frames(30);
    StickmanPhysicsAnimation& driver = Driver(*player);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    player->ResetPlayer();  // back to the animated stickman
    // Only starts the jump animation. The ragdoll stays hidden until the clip's take-off event,
    // which falls between the 20th and the 60th frame, and then takes over with the push.
    driver.JumpFromPosition({1, 1}, 400.0f);
    EXPECT_NEAR(Model(*player).animator->GetFloat("JumpFromPositionDirection"), 0.5f, 1e-5);
    Frames(20);
    EXPECT_FALSE(ragdoll.GetLimb("head")->spriteRenderer->IsEnabled());  // not yet
    Frames(40);  // past the take-off frame of the clip
    EXPECT_TRUE(ragdoll.GetLimb("head")->spriteRenderer->IsEnabled());
    EXPECT_GT(ragdoll.GetLimb("spine1")->rb->Velocity().x, 0.5f);
    EXPECT_EQ(Model(*player).animator->CurrentStateName(0), "stunt_stretch_0");
}

}  // namespace

namespace {

TEST_F(StickmanTest, ResetBringsBackTheAnimatedStickmanUnderTheCamera) {
    auto* cameraObject = engine::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<CameraFollow>();
    StickmanPlayer* player = Spawn({0, 0, 0});
    player->playerCamera.Reset(camera);
    Frames(10);
    player->ResetPlayer();
    StickmanAnimationController& model = Model(*player);
    EXPECT_EQ(camera->target(), &model.GetLimb("spine0")->GetLimbTransform());
    EXPECT_TRUE(
        model.GetLimb("head")->GetComponentInChildren<engine::SpriteRenderer>()->IsEnabled());
    // Exactly one of the two heads may be drawn. The ragdoll also loses its colliders and
    // automatic grabbing, so the hidden body cannot hit or catch anything while the animated one
    // stands.
    EXPECT_FALSE(Ragdoll(*player).GetLimb("head")->spriteRenderer->IsEnabled());
    EXPECT_FALSE(Driver(*player).useAutoGrab);
    EXPECT_FALSE(Ragdoll(*player).GetLimb("head")->GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_EQ(model.animator->CurrentStateName(0), "standing_idle");
}

}  // namespace
