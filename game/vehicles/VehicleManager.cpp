/*
 * Spawns a vehicle with its riders from the catalogue in presets and replaces the set spawned
 * before. An index is turned into a preset name, the name into the preset's first composition, and
 * SpawnVehicleComposition then builds the objects. It records them in currentCompositionObjects so
 * the next spawn can remove them, and keeps the vehicle and the driver in currentVehicle and
 * playerRider. The registered level, if there is one, is told about the new vehicle and driver
 * along the way.
 */
#include "game/vehicles/VehicleManager.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/services/PrefKeys.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/vehicles/IVehicleLevel.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleRider.h"

namespace game {

void VehicleManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = VehicleManager;
    f.Field("presets", &C::presets)
        .Field("stickmanPlayerTemplate", &C::stickmanPlayerTemplate)
        .Field("currentVehicleCompositionID", &C::currentVehicleCompositionID)
        .Field("useBuoyancyPhysics", &C::useBuoyancyPhysics)
        .Message("SpawnNewVehicleComposition", &C::SpawnNewVehicleComposition)
        .Message("ClearPlayerRiderJoints", &C::ClearPlayerRiderJoints);
}

void VehicleManager::Start() {
    // Runs before the saved index is read and before the spawn, so both see whatever this load
    // writes to the preferences.
    if (IVehicleLevel* level = IVehicleLevel::Get()) level->LoadVehicleShopData();
    currentVehicleCompositionID =
        engine::Preferences::GetInt(PrefKeys::compositionId, PrefKeys::compositionIdDefault);
    SpawnCurrentVehicleComposition(currentVehicleCompositionID, false);
}

const VehiclePreset* VehicleManager::GetPreset(std::string_view vehicleName) const {
    // The match is exact, and the first of two equal names wins. The result points into presets,
    // so it must not be kept across a change of that vector.
    for (const VehiclePreset& preset : presets) {
        if (preset.vehicleName == vehicleName) return &preset;
    }
    return nullptr;
}

const VehicleComposition* VehicleManager::GetComposition(std::string_view vehicleName,
                                                         std::string_view compositionName) const {
    const VehiclePreset* preset = GetPreset(vehicleName);
    if (preset == nullptr) return nullptr;
    for (const VehicleComposition& composition : preset->vehicleCompositions) {
        if (composition.compositionName == compositionName) return &composition;
    }
    return nullptr;
}

void VehicleManager::SpawnCurrentVehicleComposition(const std::string& vehicleName,
                                                    bool previewMode) {
    const VehiclePreset* preset = GetPreset(vehicleName);
    // Returning here happens before anything is deleted, so an unknown name leaves the present
    // vehicle standing.
    if (preset == nullptr || preset->vehicleCompositions.empty()) {
        engine::Log::Errorf("Vehicle manager: no vehicle \"{}\" with a composition", vehicleName);
        return;
    }
    // Copies: the spawn must not read through references into the catalogue it walks.
    const std::string name = preset->vehicleName;
    const std::string composition = preset->vehicleCompositions.front().compositionName;
    SpawnVehicleComposition(name, composition, previewMode);
}

void VehicleManager::SpawnCurrentVehicleComposition(int vehicleID, bool previewMode) {
    if (presets.empty()) {
        engine::Log::Error("Vehicle manager: the catalogue is empty");
        return;
    }
    // With 5 presets, index 7 falls back to 0 and the current index follows it. A valid index is
    // not stored here, so a caller that keeps it must set currentVehicleCompositionID itself.
    if (vehicleID < 0 || vehicleID >= static_cast<int>(presets.size())) {
        engine::Log::Errorf(
            "Vehicle manager: vehicle {} is not in the catalogue of {}; vehicle 0 "
            "is used",
            vehicleID, presets.size());
        vehicleID = 0;
        currentVehicleCompositionID = 0;
    }
    SpawnCurrentVehicleComposition(presets[static_cast<size_t>(vehicleID)].vehicleName,
                                   previewMode);
}

void VehicleManager::SpawnNewVehicleComposition() {
    if (presets.empty()) {
        engine::Log::Error("Vehicle manager: the catalogue is empty");
        return;
    }
    // The button steps through the vehicles the player owns only: one not bought is never ridden.
    const int count = static_cast<int>(presets.size());
    // The stored index may lie outside the catalogue; clamping keeps the lookups below in range.
    const int current = std::clamp(currentVehicleCompositionID, 0, count - 1);
    int next = current;
    // With 4 vehicles and current 2 the order tried is 3, 0, 1, 2. The last step returns to the
    // current one, so next stays unchanged when no other vehicle is owned.
    for (int step = 1; step <= count; ++step) {
        const int candidate = (current + step) % count;
        if (Owned(candidate)) {
            next = candidate;
            break;
        }
    }
    if (next != current) {
        // The shop shows the vehicle in use as such, the one before as merely owned.
        const auto key = [this](int id) {
            return PrefKeys::VehiclePurchaseKey(presets[static_cast<size_t>(id)].vehicleName);
        };
        // State 2 marks the vehicle in use and 1 a merely owned one. Only a 2 is lowered, so a
        // vehicle stored as 0 does not become owned by being stepped away from.
        if (engine::Preferences::GetInt(key(current), PrefKeys::purchaseStateDefault) == 2) {
            engine::Preferences::SetInt(key(current), 1);
        }
        engine::Preferences::SetInt(key(next), 2);
    }
    currentVehicleCompositionID = next;
    engine::Preferences::SetInt(PrefKeys::compositionId, next);
    engine::Preferences::Save();
    // Spawns even when next equals current, which gives the player a fresh copy of the same
    // vehicle.
    SpawnCurrentVehicleComposition(next, false);
}

bool VehicleManager::Owned(int vehicleID) const {
    // The first vehicle is the player's from the start.
    if (vehicleID == 0) return true;
    // The index is not checked here: callers must pass one inside presets. Any state above 0
    // counts as owned, in use or not.
    const std::string key =
        PrefKeys::VehiclePurchaseKey(presets[static_cast<size_t>(vehicleID)].vehicleName);
    return engine::Preferences::GetInt(key, PrefKeys::purchaseStateDefault) > 0;
}

void VehicleManager::DeleteCurrentVehicleComposition() {
    if (currentCompositionObjects) {
        for (const auto& object : *currentCompositionObjects) {
            if (!object) continue;
            // Out of the world at once: destruction waits for the end of the frame, and the next
            // composition is spawned on the same spot before that.
            object->SetActive(false);
            engine::Object::Destroy(object.Get());
        }
    }
    // Empties the optional itself, so a second call finds nothing to delete.
    currentCompositionObjects.reset();
}

engine::Vector3 VehicleManager::VehicleSpawnPosition() const {
    // The manager's own position is the starting value and stands unless the level overwrites it.
    engine::Vector3 position = GetTransform().Position();
    if (const IVehicleLevel* level = IVehicleLevel::Get()) level->GetVehicleSpawnPosition(position);
    return position;
}

// Returns null when the template is missing or carries no VehicleRider, so callers must check. The
// new object is not recorded here; SpawnVehicleComposition adds it to its list itself.
VehicleRider* VehicleManager::CreateRider() const {
    const engine::GameObject* source = stickmanPlayerTemplate.Get();
    if (source == nullptr) {
        engine::Log::Error("Vehicle manager: no stickman template");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*source);
    VehicleRider* rider = object != nullptr ? object->GetComponent<VehicleRider>() : nullptr;
    if (object != nullptr && rider == nullptr) {
        engine::Log::Errorf("Vehicle manager: the stickman template \"{}\" has no rider",
                            source->GetName());
    }
    return rider;
}

void VehicleManager::SpawnVehicleComposition(const std::string& vehicleName,
                                             const std::string& compositionName, bool previewMode) {
    // Deletion comes before the lookups, so a failure further down leaves no vehicle in the level.
    // The fresh list must follow it, because deleting resets the optional that the code below
    // dereferences.
    DeleteCurrentVehicleComposition();
    currentCompositionObjects.emplace();

    const VehiclePreset* preset = GetPreset(vehicleName);
    const VehicleComposition* composition = GetComposition(vehicleName, compositionName);
    if (preset == nullptr || composition == nullptr || !preset->vehicleTemplate) {
        engine::Log::Errorf("Vehicle manager: no composition \"{}\" of vehicle \"{}\"",
                            compositionName, vehicleName);
        return;
    }

    engine::GameObject* vehicleObject = engine::Instantiate(
        *preset->vehicleTemplate, VehicleSpawnPosition(), engine::IdentityRotation());
    VehicleController* vehicle =
        vehicleObject != nullptr ? vehicleObject->GetComponent<VehicleController>() : nullptr;
    // Recorded before the controller check, so even an object without a controller is removed by
    // the next spawn.
    if (vehicleObject != nullptr) currentCompositionObjects->emplace_back(vehicleObject);
    if (vehicle == nullptr) {
        engine::Log::Errorf("Vehicle manager: vehicle \"{}\" has no controller", vehicleName);
        return;
    }

    const bool nitro =
        engine::Preferences::GetInt(PrefKeys::useNitro, PrefKeys::useNitroDefault) == 1;
    vehicle->EnableNitro(nitro);
    vehicle->nitroUsed = nitro;

    currentVehicle.Reset(vehicle);
    IVehicleLevel* level = IVehicleLevel::Get();
    if (level != nullptr) level->SetLevelVehicle(*vehicle);
    // A preview is still reported to the level as its vehicle, but the camera target stays as it
    // was.
    if (!previewMode && level != nullptr && vehicle->cameraFollowTarget)
        level->SetCameraTarget(*vehicle->cameraFollowTarget);

    for (const VehicleRiderUnit& unit : composition->units) {
        VehicleRider* rider = CreateRider();
        // A rider that could not be made costs only its own unit; the remaining units still spawn.
        if (rider == nullptr) continue;
        currentCompositionObjects->emplace_back(&rider->GetGameObject());
        rider->target.Reset(vehicle);
        rider->LoadVehiclePose(preset->vehicleName, unit.poseName);
        StickmanPhysicsController* ragdoll = rider->Ragdoll();
        if (ragdoll != nullptr) ragdoll->SetJointsFrequencyState(unit.jointFrequency);
        if (unit.isDriver) {
            // If several units are marked as driver, the last one stays in playerRider. This
            // reference is set even without a level, so ClearPlayerRiderJoints works there too.
            playerRider.Reset(rider);
            if (StickmanPlayer* player = rider->stickman.Get(); player != nullptr && level) {
                level->SetLevelPlayer(*player);
                level->ApplySkinToPlayer(*player);
            }
        }
        // Written per ragdoll after its pose is loaded; with the option off, the ragdoll's own
        // setting is left alone.
        if (useBuoyancyPhysics && ragdoll != nullptr) {
            ragdoll->useBuoyancyPhysics = true;
            ragdoll->InitializeBuoyancyPhysics();
        }
    }
}

void VehicleManager::SpawnVehicleRiderUnit(const std::string& vehicleName,
                                           const std::string& poseName, bool /*isDriver*/) {
    VehicleRider* rider = CreateRider();
    if (rider == nullptr) return;
    // Joins the vehicle of the latest spawn. The driver flag is ignored, so this rider never
    // replaces playerRider or the level's player.
    rider->target = currentVehicle;
    rider->LoadVehiclePose(vehicleName, poseName);
}

void VehicleManager::ClearPlayerRiderJoints() {
    // Does nothing while no driver is held.
    if (VehicleRider* rider = playerRider.Get()) rider->CleanConnectionJoints();
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::VehicleManager, "VehicleManager")
