#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class StickmanPlayer;

// One action for content to bind: a short camera shot framing the stickman's torso under a slow
// motion.
class CrashController : public engine::Behaviour {
public:
    bool crashFollowed = false;
    engine::Ref<StickmanPlayer> followStickman;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void DoCrashFollow();
};

}  // namespace game
