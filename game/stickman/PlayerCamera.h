#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

// The camera a stickman hands its animated root to when it is brought back from the ragdoll
// (StickmanPlayer.playerCamera). The level's follow camera is one; the stickman needs nothing
// more of it.
class PlayerCamera : public engine::Behaviour {
public:
    virtual void target(engine::Transform* value) = 0;
};

}  // namespace game
