#pragma once

#include "game/core/RegisteredService.h"

namespace game {

class StickmanPlayer;

// What the stickman needs from the level it plays in: the game state, which stickman is the
// level's player, the run's fracture count and the end of the run. The level's game controller
// implements it and registers itself; with none registered the stickman never counts fractures
// or ends a run.
class IStickmanLevel : public RegisteredService<IStickmanLevel> {
public:
    virtual ~IStickmanLevel() = default;
    // Before the first gas press: hits make no sound and count nothing.
    virtual bool IsBeforeGameplay() const = 0;
    virtual bool IsGameplay() const = 0;
    virtual bool IsLevelPlayer(const StickmanPlayer& player) const = 0;
    // Adds a fracture to the current run's statistics; false when there are none to add to.
    virtual bool AddFracture() = 0;
    virtual void EndGame() = 0;

    // The registered level, or null.
    static IStickmanLevel* Get() { return Registered(); }
};

}  // namespace game
