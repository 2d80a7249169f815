#pragma once

#include "game/core/RegisteredService.h"

#include "engine/math/Types.h"

namespace engine {
class Transform;
}

namespace game {

class StickmanPlayer;
class VehicleController;

// What vehicles and their spawner need from the level they run in: the dismount arrow, the
// pre-play zone's spawn point, the level controller's vehicle and player, the camera, the
// vehicle shop and the outfits. The level's game controller implements it and registers itself;
// with none registered a vehicle spawns at its manager's own position and tells nobody.
class IVehicleLevel : public RegisteredService<IVehicleLevel> {
public:
    virtual ~IVehicleLevel() = default;

    // A wheel was torn off on impact: the dismount arrow throws the rider.
    virtual void OnWheelsCollision() = 0;
    // The world position of the pre-play zone's current vehicle spawn point; false when the
    // level has none.
    virtual bool GetVehicleSpawnPosition(engine::Vector3& position) const = 0;
    // A new vehicle was spawned: the level controller and the pre-play zone take it.
    virtual void SetLevelVehicle(VehicleController& vehicle) = 0;
    // The driver of a new composition becomes the level's player.
    virtual void SetLevelPlayer(StickmanPlayer& player) = 0;
    // The saved outfit goes onto the driver's ragdoll.
    virtual void ApplySkinToPlayer(StickmanPlayer& player) = 0;
    // The camera follows this while the vehicle is ridden.
    virtual void SetCameraTarget(engine::Transform& target) = 0;
    // The vehicle shop reads what the player owns before the first vehicle is spawned.
    virtual void LoadVehicleShopData() = 0;

    // The registered level, or null.
    static IVehicleLevel* Get() { return Registered(); }
};

}  // namespace game
