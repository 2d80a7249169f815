/*
 * Seats a stickman on a vehicle and captures a seat pose back from the scene. Loading finds the
 * pose by vehicle and pose name, places and poses the stickman, clears old joints, then hinges the
 * named limbs to the bodies of the named vehicle parts. Saving goes the other way, turning the
 * stickman's placement, applied pose name and live hinges into a stored pose. Both need stickman
 * and target set for a full result, and reach the ragdoll and the animation model through the
 * player's physicsAnimationController.
 */
#include "game/vehicles/VehicleRider.h"

#include <limits>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/vehicles/VehicleController.h"

namespace game {
namespace {

StickmanAnimationController* AnimationModel(const StickmanPlayer* player) {
    const StickmanPhysicsAnimation* driver =
        player != nullptr ? player->physicsAnimationController.Get() : nullptr;
    return driver != nullptr ? driver->animationController.Get() : nullptr;
}

// The body a part holds riders with: the part's own, or the body it is a piece of.
engine::Rigidbody* PartBody(const VehiclePart& part) {
    const engine::GameObject* object = part.partObject.Get();
    return object != nullptr ? object->GetComponentInParent<engine::Rigidbody>() : nullptr;
}

}  // namespace

void VehicleRider::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("target", &VehicleRider::target)
        .Field("stickman", &VehicleRider::stickman)
        .Field("vehiclePosesSet", &VehicleRider::vehiclePosesSet)
        .Field("currentEditorVehicleID", &VehicleRider::currentEditorVehicleID)
        .Field("currentEditorPoseID", &VehicleRider::currentEditorPoseID);
}

StickmanPhysicsController* VehicleRider::Ragdoll() const {
    const StickmanPlayer* player = stickman.Get();
    const StickmanPhysicsAnimation* driver =
        player != nullptr ? player->physicsAnimationController.Get() : nullptr;
    return driver != nullptr ? driver->physicsController.Get() : nullptr;
}

// A matching set that lacks the pose does not end the search: a later set for the same vehicle is
// tried too, and the first hit wins. The pointer aims into vehiclePosesSet and must not be kept
// across a change of it.
const VehiclePose* VehicleRider::GetPose(std::string_view vehicleName,
                                         std::string_view poseName) const {
    for (const VehiclePoseSet& set : vehiclePosesSet) {
        if (set.vehicleName != vehicleName) continue;
        for (const VehiclePose& pose : set.poses) {
            if (pose.poseName == poseName) return &pose;
        }
    }
    return nullptr;
}

// When the pose is not found the rider is neither moved nor jointed; the error is only logged.
void VehicleRider::LoadVehiclePose(const std::string& vehicleName, const std::string& poseName) {
    const VehiclePose* pose = GetPose(vehicleName, poseName);
    if (pose == nullptr) {
        engine::Log::Errorf("Rider \"{}\": no seat pose \"{}\" for vehicle \"{}\"",
                            GetGameObject().GetName(), poseName, vehicleName);
        return;
    }
    // The pose lives in vehiclePosesSet, which seating does not touch.
    LoadVehiclePose(*pose);
}

// The vehicle's rotation does not turn the offset: a root position of (2, 1, 0) and an offset of
// (0, 0.5, 0) put the stickman at (2, 1.5, 0). SaveVehiclePose subtracts the same root position,
// so the two must stay in step.
void VehicleRider::PlaceOnTarget(const VehiclePose& pose) {
    const VehicleController* vehicle = target.Get();
    StickmanPlayer* player = stickman.Get();
    if (vehicle == nullptr || player == nullptr) return;
    player->GetTransform().SetPosition(vehicle->GetRootPosition() + pose.stickmanLocalPosition);
}

// The stickman is moved and posed before any hinge is made, so that limbs and parts are joined in
// their seated places. Target and stickman must both be set.
void VehicleRider::LoadVehiclePose(const VehiclePose& pose) {
    StickmanPlayer* player = stickman.Get();
    VehicleController* vehicle = target.Get();
    if (player == nullptr || vehicle == nullptr) {
        engine::Log::Errorf("Rider \"{}\": seating needs a stickman and a vehicle",
                            GetGameObject().GetName());
        return;
    }
    PlaceOnTarget(pose);
    if (StickmanAnimationController* model = AnimationModel(player)) {
        // SaveVehiclePose reads this name back as the skeleton pose of the pose it stores.
        model->currentAppliedPoseName = pose.stickmanPoseName;
        model->currentEditorPoseID = model->GetPoseID(pose.stickmanPoseName);
    }
    player->Initialize(pose.stickmanPoseName);
    // Hinges from an earlier seating must go before new ones are made, or a limb would be held by
    // both.
    CleanConnectionJoints();

    const StickmanPhysicsController* ragdoll = Ragdoll();
    if (ragdoll == nullptr) return;
    // The vehicle is drawn between physics steps; so is its rider, seated and thrown, or the
    // rider would be drawn up to a step off the seat.
    for (const auto& limb : ragdoll->physicsLimbs) {
        if (limb && limb->rb) limb->rb->interpolation = engine::RigidbodyInterpolation::interpolate;
    }
    // Comes after the interpolation loop, so a rider without joints is still drawn in step with
    // the vehicle.
    if (!pose.jointConnections) return;
    for (const JointConnection& connection : *pose.jointConnections) {
        StickmanPhysicsLimb* limb = ragdoll->GetLimb(connection.stickmanLimbName);
        const VehiclePart* part = vehicle->GetPart(connection.vehiclePartName);
        engine::Rigidbody* partBody = part != nullptr ? PartBody(*part) : nullptr;
        // An unknown limb or part name, or a part without a body, costs only this connection; the
        // others still hold the rider.
        if (limb == nullptr || !limb->rb || partBody == nullptr) {
            engine::Log::Errorf("Rider \"{}\": cannot joint limb \"{}\" to vehicle part \"{}\"",
                                GetGameObject().GetName(), connection.stickmanLimbName,
                                connection.vehiclePartName);
            continue;
        }
        // Works on a copy: the connected body belongs to this one vehicle, while the stored pose
        // is used again for later ones.
        HingeJointSettings settings = connection.jointSettings;
        settings.connectedBody.Reset(partBody);
        HingeJointUtils::GetJoint(*limb->rb, settings);
    }
}

// Only places the stickman and applies its skeleton pose; the player is not initialized and no
// joint is made or removed. The state is logged before the null check, so a missing pose shows up
// in the log.
void VehicleRider::LoadVehiclePosePreview(const VehiclePose* pose) {
    engine::Log::Infof("Rider preview: stickman {}, target {}, pose {}",
                       stickman ? "set" : "missing", target ? "set" : "missing",
                       pose != nullptr ? "set" : "missing");
    if (pose == nullptr) return;
    PlaceOnTarget(*pose);
    if (StickmanAnimationController* model = AnimationModel(stickman.Get()))
        model->ApplyPose(pose->stickmanPoseName);
}

void VehicleRider::CleanConnectionJoints() {
    const StickmanPhysicsController* ragdoll = Ragdoll();
    if (ragdoll == nullptr) return;
    for (const auto& limb : ragdoll->physicsLimbs) {
        if (!limb) continue;
        for (engine::HingeJoint* joint :
             limb->GetGameObject().GetComponents<engine::HingeJoint>()) {
            // Apart from the one exempt hinge, whatever hinge sits on a limb counts as a
            // connection and goes, without a look at what it is attached to. Those already
            // awaiting destruction are passed over, so a second call in the same frame is
            // harmless.
            if (joint == limb->hj.Get() || joint->IsDestroyPending()) continue;
            // In play the component goes at the end of the frame; it lets go at once, so the
            // steps still to run in this frame do not hold the rider back.
            joint->SetEnabled(false);
            engine::Object::Destroy(joint);
        }
    }
}

// Hinges whose connected body leads to no vehicle part, such as one to another limb, are left out.
// No connections, no ragdoll and no vehicle all give nullopt.
std::optional<std::vector<JointConnection>> VehicleRider::GetJointConnections() const {
    const StickmanPhysicsController* ragdoll = Ragdoll();
    const VehicleController* vehicle = target.Get();
    if (ragdoll == nullptr || vehicle == nullptr) return std::nullopt;
    std::vector<JointConnection> connections;
    for (const auto& limb : ragdoll->physicsLimbs) {
        if (!limb) continue;
        for (const engine::HingeJoint* joint :
             limb->GetGameObject().GetComponents<engine::HingeJoint>()) {
            // A hinge destroyed earlier in this frame can still be on the limb, and would
            // otherwise be saved as a live connection.
            if (joint->IsDestroyPending() || !joint->connectedBody) continue;
            const engine::GameObject* other = &joint->connectedBody->GetGameObject();
            const VehiclePart* part = vehicle->GetPart(other);
            if (part == nullptr) {
                // Parts may be markers on the body they belong to: the nearest to the joint.
                const engine::Vector3 at = joint->GetTransform().TransformPoint(joint->anchor);
                float best = std::numeric_limits<float>::max();
                for (const VehiclePart& candidate : vehicle->parts) {
                    // Also guards the next lines: the connected body is not null here, so a part
                    // that matches it must have a partObject.
                    if (PartBody(candidate) != joint->connectedBody.Get()) continue;
                    const float d =
                        glm::length(candidate.partObject->GetTransform().Position() - at);
                    // Two markers on the same body at 0.2 and 0.5 from the anchor give the one at
                    // 0.2; at equal distance the earlier part in the list stays.
                    if (d < best) {
                        best = d;
                        part = &candidate;
                    }
                }
            }
            if (part == nullptr) continue;
            // The part is kept by name, and LoadVehiclePose finds its body anew on the vehicle it
            // seats the rider on.
            connections.push_back(
                {part->name, limb->GetLimbName(), HingeJointUtils::GetSettings(*joint)});
        }
    }
    if (connections.empty()) return std::nullopt;
    return connections;
}

// Overwrites an existing slot and never adds one, so the slot must be there beforehand.
void VehicleRider::SaveVehiclePose(int vehicleID, int poseID) {
    // The order of the tests matters: poses is looked up only once vehicleID is known to be in
    // range.
    if (vehicleID < 0 || vehicleID >= static_cast<int>(vehiclePosesSet.size()) || poseID < 0 ||
        poseID >= static_cast<int>(vehiclePosesSet[static_cast<size_t>(vehicleID)].poses.size())) {
        engine::Log::Errorf("Rider \"{}\": no pose slot {} of vehicle {}",
                            GetGameObject().GetName(), poseID, vehicleID);
        return;
    }
    VehiclePose pose;
    // The editor cursor only supplies the name, and may point at another slot than the one
    // written. An invalid cursor does not stop the save.
    const bool cursorValid =
        currentEditorVehicleID >= 0 &&
        currentEditorVehicleID < static_cast<int>(vehiclePosesSet.size()) &&
        currentEditorPoseID >= 0 &&
        currentEditorPoseID <
            static_cast<int>(
                vehiclePosesSet[static_cast<size_t>(currentEditorVehicleID)].poses.size());
    if (cursorValid) {
        const VehiclePose& current = vehiclePosesSet[static_cast<size_t>(currentEditorVehicleID)]
                                         .poses[static_cast<size_t>(currentEditorPoseID)];
        // The placeholder name is not carried over; the saved pose is then left without a name.
        if (current.poseName != VehiclePose::defaultPoseName) pose.poseName = current.poseName;
    }
    if (const StickmanAnimationController* model = AnimationModel(stickman.Get()))
        pose.stickmanPoseName = model->currentAppliedPoseName;
    if (const StickmanPlayer* player = stickman.Get()) {
        // Without a vehicle the offset is taken from the origin. With one, a stickman at (2, 1.5,
        // 0) and a root position of (2, 1, 0) give (0, 0.5, 0).
        const engine::Vector3 holder = target ? target->GetRootPosition() : engine::Vector3(0.0f);
        pose.stickmanLocalPosition = player->GetTransform().Position() - holder;
    }
    pose.jointConnections = GetJointConnections();
    // Replaced as a whole at the end, so the name could still be read above when the cursor points
    // at this very slot.
    vehiclePosesSet[static_cast<size_t>(vehicleID)].poses[static_cast<size_t>(poseID)] =
        std::move(pose);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::VehicleRider, "VehicleRider")
