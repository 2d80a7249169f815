#pragma once

#include "game/core/RegisteredService.h"

namespace engine {
class Transform;
}

namespace game {

class StickmanPhysicsController;
class VehicleManager;

// What the shops ask of the level they open in: its vehicle manager, the pre-play zone's vehicle
// spawn point (the vehicle shop moves it to its preview spot while open) and the player's
// ragdoll, which wears the outfit. The level's game controller implements it and registers
// itself; with none registered the shops only keep the saved data.
class IShopLevel : public RegisteredService<IShopLevel> {
public:
    virtual ~IShopLevel() = default;

    virtual VehicleManager* GetVehicleManager() const = 0;
    // Vehicles spawn at `point` from now on; null puts the spawn point back at its start.
    virtual void SetVehicleSpawnPoint(engine::Transform* point) = 0;
    // The ragdoll of the level's player, or null.
    virtual StickmanPhysicsController* GetPlayerRagdoll() const = 0;

    // The registered level, or null.
    static IShopLevel* Get() { return Registered(); }
};

}  // namespace game
