#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "game/stickman/HingeJointUtils.h"

// Content reads a hinge's settings record field by field, like a hinge joint component.
template <>
struct engine::FieldTraits<game::HingeJointSettings> {
    static const std::vector<FieldInfo<game::HingeJointSettings>>& Fields();
    static void Read(const Json& v, game::HingeJointSettings& out, ReadContext& ctx) {
        ReadFields(Fields(), out, v, ctx, "record");
    }
    static Json Write(const game::HingeJointSettings& v, WriteContext& ctx) {
        return WriteFields(Fields(), v, ctx);
    }
};

namespace game {

// One joint that holds a rider on the vehicle: a ragdoll limb to a named vehicle part.
struct JointConnection {
    std::string vehiclePartName;
    std::string stickmanLimbName;
    HingeJointSettings jointSettings;

    static void Describe(engine::FieldBuilder<JointConnection>& f) {
        f.Field("vehiclePartName", &JointConnection::vehiclePartName)
            .Field("stickmanLimbName", &JointConnection::stickmanLimbName)
            .Field("jointSettings", &JointConnection::jointSettings);
    }
};

// How a stickman sits on one vehicle: its skeleton pose, where it sits, what holds it there.
struct VehiclePose {
    static constexpr const char* defaultPoseName = "[NewVehiclePose]";

    std::string poseName;
    std::string stickmanPoseName;
    // World-axis offset of the stickman's root from the vehicle's root position holder.
    engine::Vector3 stickmanLocalPosition{0.0f};
    // None for a pose captured without any joint to the vehicle.
    std::optional<std::vector<JointConnection>> jointConnections;

    static void Describe(engine::FieldBuilder<VehiclePose>& f);
};

// The seat poses of one vehicle, by the vehicle's catalogue name.
struct VehiclePoseSet {
    std::string vehicleName;
    std::vector<VehiclePose> poses;

    static void Describe(engine::FieldBuilder<VehiclePoseSet>& f) {
        f.Field("vehicleName", &VehiclePoseSet::vehicleName).Field("poses", &VehiclePoseSet::poses);
    }
};

}  // namespace game
