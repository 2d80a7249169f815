#pragma once

#include "game/core/RegisteredService.h"

#include "game/services/GameState.h"

namespace game {

// What the in-game interface asks of the level it runs in: the run's state, the vehicle's motor,
// the dismount arrow, the ramp and the vehicle choice. The level's game controller implements it
// (reaching its vehicle manager, dismount arrow and map manager) and registers itself; with none
// registered the interface still works its own controls and the level stays before gameplay.
class IInGameLevel : public RegisteredService<IInGameLevel> {
public:
    virtual ~IInGameLevel() = default;

    virtual GameState GetGameState() const = 0;
    // Writes only when the value differs.
    virtual void SetGameState(GameState state) = 0;
    // The main menu's attract run, where level buttons go to the menu.
    virtual bool IsInMenu() const = 0;
    // Called every frame with the motor input of that frame (0 or 1).
    virtual void VehicleInput(float motorPercent) = 0;
    // The dismount arrow starts swinging around the current vehicle's follow root, with the
    // controller's dismount as its callback.
    virtual void StartDismountRotate() = 0;
    // The dismount arrow takes its current direction.
    virtual void SelectDismountDirection() = 0;
    // The level ramp's height, 0..1.
    virtual void SetRampHeightPercent(float percent) = 0;
    // The vehicle manager swaps in the next vehicle composition.
    virtual void SpawnNextVehicleComposition() = 0;

    // The registered level, or null.
    static IInGameLevel* Get() { return Registered(); }
};

}  // namespace game
