/*
 * Checks the ragdoll itself: how it is matched to the animated model, how its joints take their
 * springs, limits and targets, how its limbs answer hits, and how its hands grab. Both models use
 * the same limb names, and most checks find a limb by name in one and compare it with its partner
 * in the other. Several tests switch off the animator or the driver and set flags or angles by
 * hand, so that only the step under test can change the result. Direct calls such as
 * GetCollisionDamage raise their events at once, while colours, joints and grabs need frames to
 * pass.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"
#include "game/stickman/HingeJointUtils.h"
#include "game/stickman/PhysicsUtils.h"
#include "tests/game/stickman/StickmanFixture.h"

using namespace game;
using stickman_test::StickmanTest;

namespace {

TEST_F(StickmanTest, BringUpMatchesTheTwoModelsAndTheLimbTable) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    ASSERT_NE(player, nullptr);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    StickmanAnimationController& model = Model(*player);
    ASSERT_EQ(ragdoll.physicsLimbs.size(), 14u);
    ASSERT_EQ(model.animationLimbs.size(), 14u);
    EXPECT_NE(model.posesHolder.GetPose("[initializationPose]"), nullptr);

    // Every animated limb has a placement record, and the models are authored to coincide.
    const StickmanPoseConvertionInfoGroup& group = model.GetInitializationConvertionGroup();
    // Goes through the animated limbs and finds the partner by name, so the order of limbs in the
    // two models does not matter here.
    for (const auto& limb : model.animationLimbs) {
        const StickmanPoseConvertionInfo info =
            StickmanSkeletonUtils::GetConvertionInfo(group, limb->GetLimbName());
        // Comparing the name shows that a record for this limb was really found. A record without
        // a name would still pass the check on the position below.
        EXPECT_EQ(info.limbName, limb->GetLimbName());
        EXPECT_LT(glm::length(info.relativePosition), 1e-4f) << info.limbName;
        StickmanPhysicsLimb* physical = ragdoll.GetLimb(limb->GetLimbName());
        EXPECT_LT(
            glm::length(physical->GetTransform().Position() - limb->GetLimbTransform().Position()),
            1e-3f)
            << info.limbName;
    }
    // Masses, sorting orders and the bodies' kinematic flags are read only after the first frame,
    // when the bring-up has run.
    Frames(1);
    for (const auto& limb : ragdoll.physicsLimbs) {
        const std::string& name = limb->GetLimbName();
        EXPECT_FLOAT_EQ(limb->rb->mass,
                        StickmanSkeletonUtils::physicsLimbsInfo.at(name).defaultLimbMass);
        EXPECT_EQ(limb->spriteRenderer->sortingOrder,
                  StickmanSkeletonUtils::GetPhysicsSortingOrder(name));
        EXPECT_FALSE(limb->rb->isKinematic);
        EXPECT_EQ(limb->GetPhysicsLimbType(),
                  name == "spine0" ? PhysicsLimbType::root : PhysicsLimbType::child);
    }
    // The loop compares with the shared limb table, so a wrong entry there would go unnoticed.
    // These two fixed numbers pin the order of one limb in each model.
    EXPECT_EQ(ragdoll.GetLimb("larm2")->spriteRenderer->sortingOrder, -9);
    EXPECT_EQ(
        model.GetLimb("larm2")->GetComponentInChildren<engine::SpriteRenderer>()->sortingOrder,
        -45);
    EXPECT_FLOAT_EQ(player->health(), player->maxHealth);
}

TEST_F(StickmanTest, JointFrequencyStateIsChosenTheFrameAfterLanding) {
    // High enough that no limb reaches the ground in the test's second: only the flags set here
    // say where the ragdoll is, not how a real landing happens to bounce.
    StickmanPlayer* player = Spawn({0, 10, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    Driver(*player).usePhysicsAnimation = false;  // the test steps the bookkeeping itself
    // The two numbers are the shortest time in the air and the shortest time on the ground, in
    // seconds, that bring the state on. 99 cannot be reached within the test, so the first entry
    // answers only to air time and the second only to ground time.
    ragdoll.jointsFrequencyConditions = {{JointsFrequencyState::strong_1_joint, 0.5f, 99.0f},
                                         {JointsFrequencyState::weak_2_joint, 99.0f, 0.2f}};
    ragdoll.SetJointsFrequencyState(JointsFrequencyState::weak_4_joint);
    StickmanPhysicsLimb& foot = *ragdoll.GetLimb("rleg3");
    // One grounded foot is enough for the ragdoll to count as standing. The ragdoll's own flag is
    // not touched here, because UpdateJointsFreqency has to notice the change from the limbs.
    auto setGrounded = [&](bool grounded) {
        for (const auto& limb : ragdoll.physicsLimbs)
            limb->isGrounded = false;
        foot.isGrounded = grounded;
    };
    setGrounded(false);
    // The ragdoll believes it is standing while no limb touches the ground, which is what the
    // update sees on the frame of a take-off.
    ragdoll.isGrounded = true;
    ragdoll.UpdateJointsFreqency();  // take-off: only the time is noted
    EXPECT_FALSE(ragdoll.isGrounded);
    EXPECT_EQ(ragdoll.jointsFrequencyState(), JointsFrequencyState::weak_4_joint);

    Frames(18);  // 0.3 s in the air
    ragdoll.UpdateJointsFreqency();
    // 0.3 s is short of the 0.5 s that strong_1_joint asks for. No condition holds, so the state
    // falls back to the default rather than keeping weak_4_joint.
    EXPECT_EQ(ragdoll.jointsFrequencyState(), JointsFrequencyState::default_joint);
    Frames(18);  // 0.6 s
    ragdoll.UpdateJointsFreqency();
    EXPECT_EQ(ragdoll.jointsFrequencyState(), JointsFrequencyState::strong_1_joint);

    setGrounded(true);
    ragdoll.UpdateJointsFreqency();  // landing: no state is chosen on this frame
    EXPECT_TRUE(ragdoll.isGrounded);
    EXPECT_EQ(ragdoll.jointsFrequencyState(), JointsFrequencyState::strong_1_joint);
    Frames(6);  // 0.1 s on the ground
    ragdoll.UpdateJointsFreqency();
    // The time is counted from the landing, not from the take-off: 0.1 s is below the 0.2 s that
    // weak_2_joint needs, so the default applies until the next step reaches 0.3 s.
    EXPECT_EQ(ragdoll.jointsFrequencyState(), JointsFrequencyState::default_joint);
    Frames(12);  // 0.3 s
    ragdoll.UpdateJointsFreqency();
    EXPECT_EQ(ragdoll.jointsFrequencyState(), JointsFrequencyState::weak_2_joint);

    // Applying a state writes the springs into the animated limbs but keeps the stored state.
    ragdoll.SetJointsFrequency(JointsFrequencyState::weak_4_joint);
    EXPECT_EQ(ragdoll.jointsFrequencyState(), JointsFrequencyState::weak_2_joint);
    const auto weak = ragdoll.GetJointFrequency("weak_4_joint", "spine1");
    EXPECT_FLOAT_EQ(Model(*player).GetLimb("spine1")->spring, weak.first);
    // A limb the table does not know gives a pair of zeros, not an error.
    EXPECT_EQ(ragdoll.GetJointFrequency("weak_4_joint", "tail"), std::make_pair(0.0f, 0.0f));
}

TEST_F(StickmanTest, JointLimitsGoByPositionNotByName) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    LimbsJointsAngleGroup group{"test", {}};
    for (int k = 0; k < 14; ++k) {
        // All records carry the name spine1, so a lookup by name could not give the limbs
        // different limits. Record k instead gets its own range: k = 3 gives -4 to 4 with the
        // limits switched off, as only even records use them.
        group.angles.push_back({"spine1", -1.0f - k, 1.0f + k, k % 2 == 0});
    }
    ragdoll.ApplyJointsAngles(group);
    for (size_t k = 0; k < ragdoll.physicsLimbs.size(); ++k) {
        const StickmanPhysicsLimb& limb = *ragdoll.physicsLimbs[k];
        // The root has no joint to limit but still takes up its place in the list, so the record
        // at its index is passed over and the later limbs keep their own.
        if (limb.GetPhysicsLimbType() != PhysicsLimbType::child) continue;
        EXPECT_FLOAT_EQ(limb.hj->limits.min, -1.0f - static_cast<float>(k)) << limb.GetLimbName();
        EXPECT_EQ(limb.hj->useLimits, k % 2 == 0);
    }
    EXPECT_EQ(ragdoll.GetAngleJointGroupByName("left"), 1);
    // An unknown group gives -1, while a known one gives its index.
    EXPECT_EQ(ragdoll.GetAngleJointGroupByName("up"), -1);
}

TEST_F(StickmanTest, HidingTwiceKeepsTheFirstSpriteFlags) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    engine::SpriteRenderer& head = *ragdoll.GetLimb("head")->spriteRenderer;
    // Switched off before the first hide, so false is the state that has to come back at the end.
    head.SetEnabled(false);
    ragdoll.ShowAllGraphics(false);
    // Shown again while the graphics are hidden. If the second hide saved the flags anew, the
    // restore would wrongly turn the head on.
    head.SetEnabled(true);
    ragdoll.ShowAllGraphics(false);  // does not overwrite what was saved
    ragdoll.ShowAllGraphics(true);
    EXPECT_FALSE(head.IsEnabled());
    EXPECT_TRUE(ragdoll.GetLimb("spine1")->spriteRenderer->IsEnabled());
}

TEST_F(StickmanTest, SteeringNearTheGroundUsesTheGroundTorque) {
    StickmanPlayer* player = Spawn({0, 0, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    EXPECT_FALSE(ragdoll.GroundStuntsAllowed());
    engine::LogCapture log;
    ragdoll.ApplyTorque(500, 50);
    // This text is logged on the branch that uses the ground torque, which makes the log the sign
    // of the branch taken.
    EXPECT_TRUE(log.Contains("TORQUWE"));
    // Placed far to the side and 40 up, away from both the ground and the first stickman.
    StickmanPlayer* high = Spawn({30, 40, 0});
    Frames(1);
    EXPECT_TRUE(Ragdoll(*high).GroundStuntsAllowed());
}

TEST_F(StickmanTest, HitsFlashTheLimbAboveTheThresholdOnly) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    StickmanPhysicsLimb& head = *ragdoll.GetLimb("head");
    int damageEvents = 0, collisionEvents = 0;
    float lastPercent = 0;
    ragdoll.OnLimbCollisionDamage.Subscribe(
        [&](const CollisionDamageArgs&, StickmanPhysicsLimb&) { ++damageEvents; });
    ragdoll.OnLimbCollision.Subscribe(
        [&](const engine::Collision&, StickmanPhysicsLimb&, const LimbCollisionDamage& d) {
            ++collisionEvents;
            lastPercent = d.damagePercent;
        });
    const engine::Color normal = head.spriteRenderer->color;

    // A weak hit still raises the damage event, since that reports contacts of any strength seen
    // here. The collision event and the flash wait for the threshold, which lies between 50 and
    // 600.
    head.GetCollisionDamage({Contact(50), &head.GetGameObject(), nullptr});
    Frames(2);
    EXPECT_EQ(damageEvents, 1);
    EXPECT_EQ(collisionEvents, 0);
    EXPECT_EQ(head.spriteRenderer->color, normal);

    head.GetCollisionDamage({Contact(600), &head.GetGameObject(), nullptr});
    EXPECT_EQ(collisionEvents, 1);
    EXPECT_FLOAT_EQ(lastPercent, 0.5f);
    // The events were raised inside the call above, but the colour is changed by an animation and
    // so needs frames to move.
    Frames(2);
    const engine::Color flashing = head.spriteRenderer->color;
    EXPECT_NE(flashing, normal);
    // A second hard hit during the flash raises its events but leaves the flash alone.
    EXPECT_FALSE(head.DamageColorAnimation(normal, engine::Color::Black(), 1, 1));
    head.GetCollisionDamage({Contact(2000), &head.GetGameObject(), nullptr});
    EXPECT_EQ(collisionEvents, 2);
    // Three hits in all, and the last two were above the threshold, which is why the collision
    // count is one lower.
    EXPECT_EQ(damageEvents, 3);
    Frames(60);  // the flash has faded out
    EXPECT_EQ(head.spriteRenderer->color, head.normalLimbColor);
    EXPECT_FALSE(head.damageColorAnimation.IsRunning());
}

TEST_F(StickmanTest, BulletEventComesBeforeItsFlash) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    StickmanPhysicsLimb& chest = *ragdoll.GetLimb("spine2");
    // Starts as true, so the test also fails if the event is never raised.
    bool flashRunningAtEvent = true;
    ragdoll.OnLimbBulletDamage.Subscribe([&](const BulletDamageArgs&, StickmanPhysicsLimb& limb) {
        flashRunningAtEvent = limb.damageColorAnimation.IsRunning();
    });
    // Blue is not the normal colour, so the final check can tell whether the flash began from the
    // sprite or from the parameters.
    chest.spriteRenderer->color = engine::Color(0, 0, 1, 1);
    chest.GetBulletDamage({{}, 1.0f, {1, 0, 0}});
    EXPECT_FALSE(flashRunningAtEvent);
    EXPECT_TRUE(chest.damageColorAnimation.IsRunning());
    // It starts from the parameters' normal colour, not the sprite's.
    EXPECT_EQ(chest.spriteRenderer->color, ragdoll.collisionDamageParameters.normalLimbColor);
}

TEST_F(StickmanTest, MirroredPosesSteerUpperArmsAndFeetFromTheOtherSide) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    StickmanAnimationController& model = Model(*player);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    model.animator->SetEnabled(false);  // the limbs keep the angles the test gives them
    Frames(1);
    // Turn the animated limbs and read the targets with the right and the left joint group.
    for (const char* name : {"rarm1", "rarm2", "spine1"}) {
        engine::Transform& t = model.GetLimb(name)->GetLimbTransform();
        // A turn of -100 degrees is added in the limb's own frame. Because these are local
        // rotations, turning the spine does not change the arms' angles to their parents.
        t.SetLocalRotation(t.LocalRotation() * PhysicsUtils::RotationZ(-100));
    }
    // Stores the group in the pose and makes that pose the current one before matching, because
    // MatchJointsWithAnimation takes the side from the applied pose. The targets are copied into a
    // new vector, so a later call does not change an earlier result.
    auto targets = [&](const std::string& group) {
        model.posesHolder.GetPose("default")->angleJointsGroup = group;
        model.currentAppliedPoseName = "default";
        ragdoll.MatchJointsWithAnimation();
        return std::vector<float>{ragdoll.GetLimb("rarm1")->hj->spring.targetPosition,
                                  ragdoll.GetLimb("rarm2")->hj->spring.targetPosition,
                                  ragdoll.GetLimb("spine1")->hj->spring.targetPosition};
    };
    const std::vector<float> right = targets("right");
    const std::vector<float> left = targets("left");
    EXPECT_NEAR(right[0], -100, 1e-2);
    EXPECT_NEAR(right[1], -100, 1e-2);
    EXPECT_NEAR(right[2], -100, 1e-2);
    // rarm1: recomputed with the spine's turn added instead of removed (90 + 90 here), and the
    // arms clamp keeps the value past 180.
    EXPECT_NEAR(left[0], 80, 1e-2);
    EXPECT_NEAR(left[1], right[1], 1e-4);
    EXPECT_NEAR(left[2], right[2], 1e-4);
}

}  // namespace

namespace {

TEST_F(StickmanTest, HandsGrabAndLetGoOfGraspableThings) {
    StickmanPlayer* player = Spawn({0, 10, 0});
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    ASSERT_EQ(ragdoll.grabLimbs.size(), 2u);
    // A bar with no body of its own, right where the hands are.
    auto* bar = engine::GameObject::Create("Bar");
    bar->SetLayer(10);
    // Placed at the first hand's grab point, so the hand finds it without the stickman having to
    // move.
    bar->GetTransform().SetPosition(ragdoll.grabLimbs[0].grabPoint->Position());
    bar->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.1f, 1});
    Frames(2);
    EXPECT_TRUE(ragdoll.isGrabbing());
    GrabLimb& hand = ragdoll.grabLimbs[0];
    ASSERT_TRUE(hand.connectionHJ);
    ASSERT_NE(bar->GetComponent<engine::Rigidbody>(), nullptr);
    // The grab gave the bar a body, because a joint needs one to connect to. It is kinematic, so
    // the stickman's weight cannot pull the bar down.
    EXPECT_TRUE(bar->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(hand.connectionHJ->connectedBody.Get(), bar->GetComponent<engine::Rigidbody>());
    Frames(1);
    EXPECT_EQ(effects.Count("swoosh"), 1);  // on the step after the grab

    // The stickman hangs from the bar instead of falling.
    Frames(30);
    EXPECT_GT(ragdoll.GetLimb("spine0")->GetTransform().Position().y, 8.0f);

    // Letting go: the same bar is not taken again until the delay has passed, however close.
    ragdoll.Ungrab();
    engine::Rigidbody& barBody = *bar->GetComponent<engine::Rigidbody>();
    // Without its support the stickman falls, so the bar is moved to the hand before each frame.
    // That leaves the delay as the one thing that can prevent a new grab.
    auto holdBarAtHand = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            barBody.SetPosition(hand.grabPoint->Position());
            Frames(1);
        }
    };
    holdBarAtHand(30);  // 0.5 s
    EXPECT_FALSE(hand.connectionHJ);
    EXPECT_EQ(hand.state, GrabLimbState::none);
    holdBarAtHand(30);  // 1 s
    // One second has passed since the release, and the hand takes the same bar again. The delay
    // therefore ends between 0.5 s and 1 s.
    EXPECT_TRUE(hand.connectionHJ);
}

TEST_F(StickmanTest, AGripThatBreaksIsLost) {
    StickmanPlayer* player = Spawn({0, 10, 0});
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    // Set before the bar exists, so the first grip is already made with the weak limits.
    ragdoll.grabBreakForce = 1.0f;  // far less than the stickman's weight
    ragdoll.grabBreakTorque = 1.0f;
    auto* bar = engine::GameObject::Create("Bar");
    bar->SetLayer(10);
    bar->GetTransform().SetPosition(ragdoll.grabLimbs[0].grabPoint->Position());
    bar->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.1f, 1});
    Frames(1);
    EXPECT_TRUE(ragdoll.isGrabbing());
    Frames(6);
    EXPECT_FALSE(ragdoll.isGrabbing());
    // The loss has to be cleared from the hands as well as from isGrabbing, or a hand would still
    // seem to hold a joint that has broken.
    for (const GrabLimb& hand : ragdoll.grabLimbs)
        EXPECT_FALSE(hand.connectionHJ);
}

TEST_F(StickmanTest, PlacementOffsetsAreMeasuredOnce) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    StickmanAnimationController& model = Model(*player);
    StickmanPoseConvertionInfoGroup& group = model.initializationPoseConvertionGroup;
    ASSERT_EQ(group.convertionInfos.size(), 14u);
    // A value no measurement would give, since the two models coincide. If it is still there after
    // the call, nothing was measured again.
    group.convertionInfos[0].relativePosition = {9, 9, 9};
    model.GeneratePoseConvertionInfo();  // already measured: kept
    EXPECT_EQ(group.convertionInfos[0].relativePosition, engine::Vector3(9, 9, 9));
    // An empty list is what makes the next call measure. To renew the offsets after changing a
    // model, the list has to be cleared first.
    group.convertionInfos.clear();
    model.GeneratePoseConvertionInfo();
    EXPECT_EQ(group.convertionInfos.size(), 14u);
    EXPECT_LT(glm::length(group.convertionInfos[0].relativePosition), 1e-3f);
}

}  // namespace

namespace {

TEST_F(StickmanTest, MotionSnapshotsReplayByName) {
    StickmanPlayer* player = Spawn({0, 10, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    ragdoll.GetLimb("head")->rb->SetVelocity({1, 2, 0});
    ragdoll.GetLimb("head")->rb->SetAngularVelocity({0, 0, 3});
    // The snapshot holds values, not references to the bodies, so stopping the limbs below does
    // not change it.
    std::vector<StickmanLimbPhysicsMotionInfo> motion =
        StickmanSkeletonUtils::GetPhysicsLimbsMotionInfo(ragdoll);
    ASSERT_EQ(motion.size(), 14u);
    EXPECT_EQ(motion[0].limbName, "head");
    EXPECT_EQ(motion[0].velocity, engine::Vector3(1, 2, 0));
    ragdoll.ApplyRbFuncToAllLimbs([](engine::Rigidbody& b) { b.SetVelocity({0, 0, 0}); });
    // After this the head's record is last. Replaying by position would give its velocity to
    // another limb and leave the head standing still.
    std::reverse(motion.begin(), motion.end());  // replayed by name, whatever the order
    StickmanSkeletonUtils::ApplyMotionInfo(motion, ragdoll);
    EXPECT_EQ(ragdoll.GetLimb("head")->rb->Velocity(), engine::Vector3(1, 2, 0));
    EXPECT_EQ(ragdoll.GetLimb("head")->rb->AngularVelocity(), engine::Vector3(0, 0, 3));
}

TEST_F(StickmanTest, HingeSettingsCopyOntoANewJoint) {
    StickmanPlayer* player = Spawn({0, 10, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    const engine::HingeJoint& knee = *ragdoll.GetLimb("rleg2")->hj;
    // Reads the joint into plain settings that can be kept apart from it. The connected body is
    // part of them, here the upper leg that the knee hangs on.
    const HingeJointSettings settings = HingeJointUtils::GetSettings(knee);
    EXPECT_EQ(settings.connectedBody.Get(), ragdoll.GetLimb("rleg1")->rb.Get());
    EXPECT_FLOAT_EQ(settings.limits.min, knee.limits.min);
    HingeJointSettingsHolder holder;
    // The holder stores limits and springs in its own form and turns them back through
    // GetJointLimit and GetJointSpring, so the comparison covers both directions.
    HingeJointUtils::WriteSettingsToAsset(holder, knee);
    EXPECT_FLOAT_EQ(holder.limits.GetJointLimit().max, knee.limits.max);
    EXPECT_FLOAT_EQ(holder.spring.GetJointSpring().spring, knee.spring.spring);

    auto* box = engine::GameObject::Create("Seat");
    auto* body = box->AddComponent<engine::Rigidbody>();
    // Adds a new hinge to the given body and fills it from the settings. The connected body is
    // copied along with the rest, so the seat ends up joined to the stickman's own upper leg, just
    // as the knee is.
    engine::HingeJoint* copy = HingeJointUtils::GetJoint(*body, settings);
    EXPECT_EQ(copy->connectedBody.Get(), settings.connectedBody.Get());
    EXPECT_EQ(copy->axis, knee.axis);
    EXPECT_EQ(copy->useLimits, knee.useLimits);
    EXPECT_FLOAT_EQ(copy->limits.max, knee.limits.max);
    EXPECT_FLOAT_EQ(copy->spring.damper, knee.spring.damper);
    EXPECT_FLOAT_EQ(copy->breakForce, knee.breakForce);
}

}  // namespace

namespace {

TEST_F(StickmanTest, HitsFromAnotherStickmanCountFiveFold) {
    StickmanPlayer* player = Spawn({0, 3, 0});
    StickmanPlayer* other = Spawn({5, 3, 0});
    Frames(1);
    StickmanPhysicsController& ragdoll = Ragdoll(*player);
    float damage = 0;
    ragdoll.OnLimbCollision.Subscribe([&](const engine::Collision&, StickmanPhysicsLimb&,
                                          const LimbCollisionDamage& d) { damage = d.damage; });
    // The contact's collider belongs to the other stickman, and this is how the hit is recognised
    // as coming from one. The strength of 200 then counts as 5 * 200 = 1000.
    engine::Collision contact = Contact(200);
    contact.collider = Ragdoll(*other).GetLimb("head")->GetComponent<engine::Collider>();
    StickmanPhysicsLimb& limb = *ragdoll.GetLimb("spine1");
    limb.GetCollisionDamage({contact, &limb.GetGameObject(), &contact.collider->GetGameObject()});
    EXPECT_FLOAT_EQ(damage, 1000);
}

}  // namespace
