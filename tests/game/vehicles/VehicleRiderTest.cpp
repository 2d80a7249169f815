/*
 * Seats a ragdoll rider on the bike and checks that it is placed by its pose, held by hinge
 * joints, released again and captured back into a pose. Loading a pose puts the rider at the
 * bike's root plus the pose's offset and adds one hinge per listed connection, from a limb to the
 * body that carries the vehicle part. These joints are told from the skeleton's own by comparing
 * each hinge with the one its limb keeps in hj. Cleared joints stay listed, disabled, until the
 * frame ends, so tests step once before counting them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/vehicles/VehicleRider.h"
#include "tests/game/vehicles/VehicleTestKit.h"

namespace vehicletest {
namespace {

using game::JointConnection;
using game::VehiclePose;
using game::VehicleRider;

// The limb and vehicle part of every joint that holds the rider on, after the frame.
std::vector<std::pair<std::string, Rigidbody*>> Connections(const VehicleRider& rider) {
    std::vector<std::pair<std::string, Rigidbody*>> out;
    for (const auto& limb : rider.Ragdoll()->physicsLimbs) {
        for (HingeJoint* joint : limb->GetGameObject().GetComponents<HingeJoint>()) {
            // A limb can carry several hinges, and hj is the one that ties it to the rest of the
            // skeleton; the others are reported. The list follows the order of the limbs, not that
            // of the pose.
            if (joint != limb->hj.Get())
                out.emplace_back(limb->GetLimbName(), joint->connectedBody.Get());
        }
    }
    return out;
}

struct VehicleRiderTest : VehicleWorld {
    VehicleRiderTest() {
        Block(Vector3(0.0f, -0.5f, 0.0f), Vector3(400.0f, 1.0f, 4.0f));
        bike = SpawnTemplate("Vehicles/Bike", Vector3(0.0f, 0.6f, 0.0f));
        GameObject* source = Resources::LoadTemplate("Templates/Stickman/StickmanRider");
        EXPECT_NE(source, nullptr);
        rider = Instantiate(*source)->GetComponent<VehicleRider>();
        // The target has to be set before a pose is loaded, as the rider is placed from the bike's
        // root and jointed to the bike's parts. The rider is not seated yet when the constructor
        // ends.
        rider->target.Reset(bike);
    }
    Rigidbody* Chassis() const { return bike->GetComponent<Rigidbody>(); }
    // The seat frame the rider holds on to: a body of its own, sprung on the chassis.
    Rigidbody* SeatFrame() const {
        // The Seat has no body to hold on to itself as far as the tests go, so the search climbs
        // from it to the nearest Rigidbody, which is the frame.
        return bike->GetPart("Seat")->partObject->GetComponentInParent<Rigidbody>();
    }
    // GetPose returns null for a pose it does not find and the result is dereferenced here, so the
    // rider template must keep a bike_driver pose for Bike.
    const VehiclePose& BikePose() const { return *rider->GetPose("Bike", "bike_driver"); }

    VehicleController* bike = nullptr;
    VehicleRider* rider = nullptr;
};

TEST_F(VehicleRiderTest, SeatedRiderIsPlacedInThePoseAndJointedToTheParts) {
    const VehiclePose& pose = BikePose();
    rider->LoadVehiclePose("Bike", "bike_driver");
    // Nothing has been stepped since the pose was loaded, so the match can be as tight as 1e-5;
    // later tests that step first allow more.
    EXPECT_NEAR(glm::length(rider->GetTransform().Position() -
                            (bike->GetRootPosition() + pose.stickmanLocalPosition)),
                0.0f, 1e-5f);
    const auto* model = rider->stickman->physicsAnimationController->animationController.Get();
    EXPECT_EQ(model->currentAppliedPoseName, "bike");
    EXPECT_EQ(model->currentEditorPoseID, model->GetPoseID("bike"));
    EXPECT_FLOAT_EQ(rider->stickman->health(), rider->stickman->maxHealth);
    const auto joints = Connections(*rider);
    ASSERT_EQ(joints.size(), pose.jointConnections->size());
    ASSERT_NE(SeatFrame(), nullptr);
    EXPECT_NE(SeatFrame(), Chassis());
    for (size_t i = 0; i < joints.size(); ++i) {
        // The joints must end at the sprung frame and not at the chassis, or a sudden stop of the
        // chassis would reach the rider directly.
        EXPECT_EQ(joints[i].second, SeatFrame()) << joints[i].first;
    }

    // The pelvis sits on the seat and stays there while the bike rides.
    for (int i = 0; i < 90; ++i) {
        bike->VehicleInput(game::VehicleInput{1.0f});
        Steps(1);
    }
    // SteppedPosition gives the place at the last physics step, Position() the one drawn between
    // steps. Seat and pelvis are compared once in each, because mixing the two would add the
    // distance travelled between them.
    const Vector3 seat = SteppedPosition(bike->GetPart("Seat")->partObject->GetTransform());
    // Makes sure the bike really rode off; a rider that stays on a standing bike would prove
    // little.
    EXPECT_GT(seat.x, 3.0f);
    const Transform& pelvis = rider->Ragdoll()->GetLimb("spine0")->GetTransform();
    EXPECT_LT(glm::length(SteppedPosition(pelvis) - seat), 0.1f);
    // Drawn between steps as the bike is: the pelvis is drawn on the drawn seat.
    EXPECT_LT(glm::length(pelvis.Position() -
                          bike->GetPart("Seat")->partObject->GetTransform().Position()),
              0.1f);

    // Read back, the joints name the parts they hold on to.
    const auto read = rider->GetJointConnections();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), pose.jointConnections->size());
    // The order must match as well, since each entry read back is compared with the pose's entry
    // at the same index.
    for (size_t i = 0; i < read->size(); ++i) {
        EXPECT_EQ((*read)[i].stickmanLimbName, (*pose.jointConnections)[i].stickmanLimbName);
        EXPECT_EQ((*read)[i].vehiclePartName, (*pose.jointConnections)[i].vehiclePartName);
    }
}

TEST_F(VehicleRiderTest, SeatingTwiceKeepsOnlyTheSecondPosesJoints) {
    VehiclePose second = BikePose();
    second.poseName = "one_hand";
    second.jointConnections->resize(2);  // the seat and the right hand
    // No step lies between the two loads, so the first pose's joints are still waiting for removal
    // when the second set is added. After the step, the two from the second pose must be what is
    // left.
    rider->LoadVehiclePose(BikePose());
    rider->LoadVehiclePose(second);
    Steps(1);
    const auto joints = Connections(*rider);
    ASSERT_EQ(joints.size(), 2u);
    EXPECT_EQ(joints[0].first, "spine0");
    EXPECT_EQ(joints[1].first, "rarm2");
}

TEST_F(VehicleRiderTest, ReleaseLeavesOnlyTheSkeletonAndRepeatsHarmlessly) {
    rider->LoadVehiclePose("Bike", "bike_driver");
    Steps(1);
    // An extra hinge between two limbs goes as well.
    auto* extra = rider->Ragdoll()->GetLimb("head")->GetGameObject().AddComponent<HingeJoint>();
    extra->SetConnectedBody(rider->Ragdoll()->GetLimb("spine0")->rb.Get());
    rider->CleanConnectionJoints();
    // The joints let go at once and are gone at the end of the frame.
    for (const auto& limb : rider->Ragdoll()->physicsLimbs) {
        for (HingeJoint* joint : limb->GetGameObject().GetComponents<HingeJoint>()) {
            if (joint != limb->hj.Get()) {
                EXPECT_FALSE(joint->IsEnabled());
            }
        }
    }
    Steps(1);
    EXPECT_TRUE(Connections(*rider).empty());
    // Limbs joined in a tree need one hinge fewer than there are limbs, because the root limb
    // hangs on nothing: 10 limbs would have 9.
    const size_t skeleton = rider->Ragdoll()->physicsLimbs.size() - 1;
    size_t hinges = 0;
    // Counts the skeleton's hinges too, so a release that removed one too many would show up here,
    // which Connections could not reveal.
    for (const auto& limb : rider->Ragdoll()->physicsLimbs)
        hinges += limb->GetGameObject().GetComponents<HingeJoint>().size();
    EXPECT_EQ(hinges, skeleton);
    rider->CleanConnectionJoints();
    Steps(1);
    hinges = 0;
    for (const auto& limb : rider->Ragdoll()->physicsLimbs)
        hinges += limb->GetGameObject().GetComponents<HingeJoint>().size();
    EXPECT_EQ(hinges, skeleton);
    EXPECT_FALSE(rider->GetJointConnections().has_value());
}

TEST_F(VehicleRiderTest, APoseWithoutConnectionsSeatsTheRiderUnattached) {
    // An empty list and no list at all must behave alike. The second pass seats the same rider
    // again, on top of the first.
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none);
        VehiclePose loose = BikePose();
        if (none) {
            loose.jointConnections.reset();
        } else {
            loose.jointConnections->clear();
        }
        rider->LoadVehiclePose(loose);
        Steps(1);
        EXPECT_TRUE(Connections(*rider).empty());
        // One step has passed since seating and nothing holds the rider, so it may have sunk a
        // little; hence 0.05 here.
        EXPECT_NEAR(glm::length(rider->GetTransform().Position() -
                                (bike->GetRootPosition() + loose.stickmanLocalPosition)),
                    0.0f, 0.05f);
        EXPECT_FALSE(rider->Ragdoll()->GetLimb("spine0")->rb->isKinematic) << "in physics";
    }
}

TEST_F(VehicleRiderTest, PosesAreFoundAcrossSetsOfTheSameVehicle) {
    VehiclePose extra;
    extra.poseName = "wheelie";
    // The Car set comes first and has a pose of the same name, so a search by pose name alone
    // would return the wrong one. The second Bike set shows that the search goes on after a set
    // with the right vehicle but without the pose.
    rider->vehiclePosesSet.push_back({"Car", {extra}});
    rider->vehiclePosesSet.push_back({"Bike", {extra}});
    EXPECT_EQ(rider->GetPose("Bike", "wheelie"), &rider->vehiclePosesSet.back().poses[0]);
    EXPECT_EQ(rider->GetPose("Bike", "bike_driver"), &rider->vehiclePosesSet[0].poses[0]);
    EXPECT_EQ(rider->GetPose("Tank", "wheelie"), nullptr);
    LogCapture log;
    rider->LoadVehiclePose("Bike", "no_such_pose");
    EXPECT_EQ(log.CountLevel(LogLevel::error), 1);
}

TEST_F(VehicleRiderTest, CapturingOverAnUnnamedSlotLeavesThePoseUnnamed) {
    rider->LoadVehiclePose("Bike", "bike_driver");
    Steps(1);
    VehiclePose slot;
    slot.poseName = VehiclePose::defaultPoseName;
    rider->vehiclePosesSet.push_back({"Bike", {slot, BikePose()}});
    // The new set was added at the back, so its index is the size less one.
    const int set = static_cast<int>(rider->vehiclePosesSet.size()) - 1;
    rider->currentEditorVehicleID = set;
    rider->currentEditorPoseID = 0;
    rider->SaveVehiclePose(set, 0);
    const VehiclePose& unnamed = rider->vehiclePosesSet[static_cast<size_t>(set)].poses[0];
    EXPECT_EQ(unnamed.poseName, "");
    EXPECT_EQ(unnamed.stickmanPoseName, "bike");
    ASSERT_TRUE(unnamed.jointConnections.has_value());
    // The captured connections are read from the joints now on the rider: the slot had no
    // connections of its own and ends up with as many as the seated pose.
    EXPECT_EQ(unnamed.jointConnections->size(), BikePose().jointConnections->size());
    // The bike settled a little since the rider was seated.
    EXPECT_NEAR(glm::length(unnamed.stickmanLocalPosition - BikePose().stickmanLocalPosition), 0.0f,
                0.02f);
    // A named slot keeps its name.
    rider->currentEditorPoseID = 1;
    rider->SaveVehiclePose(set, 1);
    EXPECT_EQ(rider->vehiclePosesSet[static_cast<size_t>(set)].poses[1].poseName, "bike_driver");
    // A slot that does not exist is refused.
    LogCapture log;
    // The set holds two poses, so index 5 is out of range; it must log one error.
    rider->SaveVehiclePose(set, 5);
    EXPECT_EQ(log.CountLevel(LogLevel::error), 1);
}

}  // namespace
}  // namespace vehicletest
