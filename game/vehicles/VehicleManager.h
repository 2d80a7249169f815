#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/stickman/JointsFrequency.h"

namespace game {

class VehicleController;
class VehicleRider;

// One stickman seated on a vehicle.
struct VehicleRiderUnit {
    // The last driver of a composition becomes the player.
    bool isDriver = false;
    std::string poseName;
    JointsFrequencyState jointFrequency = JointsFrequencyState::default_joint;

    static void Describe(engine::FieldBuilder<VehicleRiderUnit>& f) {
        f.Field("isDriver", &VehicleRiderUnit::isDriver)
            .Field("poseName", &VehicleRiderUnit::poseName)
            .Field("jointFrequency", &VehicleRiderUnit::jointFrequency);
    }
};

// The riders of one arrangement, seated in list order.
struct VehicleComposition {
    std::string compositionName;
    std::vector<VehicleRiderUnit> units;

    static void Describe(engine::FieldBuilder<VehicleComposition>& f) {
        f.Field("compositionName", &VehicleComposition::compositionName)
            .Field("units", &VehicleComposition::units);
    }
};

// One vehicle of the catalogue; the first composition is the default.
struct VehiclePreset {
    std::string vehicleName;
    engine::Ref<engine::GameObject> vehicleTemplate;
    std::vector<VehicleComposition> vehicleCompositions;

    static void Describe(engine::FieldBuilder<VehiclePreset>& f) {
        f.Field("vehicleName", &VehiclePreset::vehicleName)
            .Field("vehicleTemplate", &VehiclePreset::vehicleTemplate)
            .Field("vehicleCompositions", &VehiclePreset::vehicleCompositions);
    }
};

// The vehicle catalogue of a scene: spawns the vehicle in use with its riders at the pre-play
// zone's spawn point, hands the driver to the level, and replaces the whole composition on every
// spawn.
class VehicleManager : public engine::Behaviour {
public:
    std::vector<VehiclePreset> presets;
    engine::Ref<VehicleController> currentVehicle;
    engine::Ref<engine::GameObject> stickmanPlayerTemplate;
    engine::Ref<VehicleRider> playerRider;
    int currentVehicleCompositionID = 0;
    bool useBuoyancyPhysics = false;
    // Everything spawned for the current composition, the vehicle first; none between spawns.
    std::optional<std::vector<engine::Ref<engine::GameObject>>> currentCompositionObjects;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;

    void SpawnVehicleComposition(const std::string& vehicleName, const std::string& compositionName,
                                 bool previewMode);
    void SpawnCurrentVehicleComposition(const std::string& vehicleName, bool previewMode);
    void SpawnCurrentVehicleComposition(int vehicleID, bool previewMode);
    // The next vehicle the player owns after the one in use, wrapping past the last.
    void SpawnNewVehicleComposition();
    void DeleteCurrentVehicleComposition();
    const VehiclePreset* GetPreset(std::string_view vehicleName) const;
    const VehicleComposition* GetComposition(std::string_view vehicleName,
                                             std::string_view compositionName) const;
    void SpawnVehicleRiderUnit(const std::string& vehicleName, const std::string& poseName,
                               bool isDriver);
    void ClearPlayerRiderJoints();

private:
    bool Owned(int vehicleID) const;
    engine::Vector3 VehicleSpawnPosition() const;
    VehicleRider* CreateRider() const;
};

}  // namespace game
