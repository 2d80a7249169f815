#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/vehicles/VehiclePose.h"

namespace game {

class StickmanPlayer;
class StickmanPhysicsController;
class VehicleController;

// Seats a stickman on a vehicle: places it, brings it up in the seat pose and joints its limbs
// to the vehicle's parts; letting it go removes those joints.
class VehicleRider : public engine::Behaviour {
public:
    engine::Ref<VehicleController> target;
    engine::Ref<StickmanPlayer> stickman;
    std::vector<VehiclePoseSet> vehiclePosesSet;
    int currentEditorVehicleID = 0;
    int currentEditorPoseID = 0;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    // The first pose of that name among the sets of that vehicle, in list order; null if none.
    const VehiclePose* GetPose(std::string_view vehicleName, std::string_view poseName) const;
    void LoadVehiclePose(const std::string& vehicleName, const std::string& poseName);
    void LoadVehiclePose(const VehiclePose& pose);
    // Authoring: places the stickman and shows the skeleton pose, without physics or joints.
    void LoadVehiclePosePreview(const VehiclePose* pose);
    void CleanConnectionJoints();
    // The joints from the ragdoll to the vehicle's parts as connections; none when there are none.
    std::optional<std::vector<JointConnection>> GetJointConnections() const;
    // Authoring: captures the current seat into vehiclePosesSet[vehicleID].poses[poseID].
    void SaveVehiclePose(int vehicleID, int poseID);

    StickmanPhysicsController* Ragdoll() const;

private:
    void PlaceOnTarget(const VehiclePose& pose);
};

}  // namespace game
