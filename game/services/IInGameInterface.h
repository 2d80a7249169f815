#pragma once

#include "game/core/RegisteredService.h"
#include "game/services/RaceStats.h"

namespace game {

// What the level's flow tells the in-game interface: the rider entered the play zone, the arrow's
// swing moved, the run's results are in and the run is over. The level's interface implements it
// and registers itself; with none registered (a level without an interface) the run still plays.
class IInGameInterface : public RegisteredService<IInGameInterface> {
public:
    virtual ~IInGameInterface() = default;

    virtual void OnEnterPlayZone() = 0;
    virtual void ShowRaceStats(const RaceStats& stats) = 0;
    virtual void GameEnd() = 0;
    // The dismount control turns with the arrow's swing, 0..1.
    virtual void SetDismountButtonRotateProgress(float progress) = 0;

    // The registered interface, or null.
    static IInGameInterface* Get() { return Registered(); }
};

}  // namespace game
