#pragma once

#include "engine/core/Object.h"
#include "game/core/ActionScheduler.h"
#include "game/core/ScenePoolObject.h"

namespace game {

// Sends a pooled effect back to the pool after `seconds` of game time. The scheduler outlives
// the effect's own activity; an effect destroyed in the meantime is left alone.
inline void ReturnToPoolAfter(ScenePoolObject& object, float seconds) {
    ActionScheduler* scheduler = ActionScheduler::instance();
    if (scheduler == nullptr) return;
    engine::Ref<ScenePoolObject> pooled(&object);
    scheduler->RunAction(
        [pooled] {
            if (ScenePoolObject* living = pooled.Get()) living->Push();
        },
        seconds);
}

}  // namespace game
