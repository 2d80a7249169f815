#pragma once

#include <functional>

#include "engine/core/Routine.h"
#include "game/core/SinglentonBehaviour.h"

namespace game {

// Runs actions later, on routines of its own object, so that work can outlive the activity of
// whoever scheduled it (a particle that deactivated itself can still be returned to its pool).
class ActionScheduler : public SinglentonBehaviour<ActionScheduler> {
public:
    using Action = std::function<void()>;

    // After `ticks` frames; at once, inside the call, when ticks <= 0.
    engine::RoutineHandle RunAction(Action action, long ticks);
    engine::RoutineHandle RunAction(Action action, int ticks) {
        return RunAction(std::move(action), static_cast<long>(ticks));
    }
    // After `timeDelay` seconds of game time (stretched by slow motion, stopped at time scale 0).
    engine::RoutineHandle RunAction(Action action, float timeDelay);
    engine::RoutineHandle RunAction(Action action, double timeDelay) {
        return RunAction(std::move(action), static_cast<float>(timeDelay));
    }
    // After `timeDelay` seconds of real time.
    engine::RoutineHandle RunActionNonDeltaTime(Action action, float timeDelay);

    // A loop, one pass per frame: while comparer(parameter) holds, run action(parameter) (when
    // given), step parameter = increment(parameter) and wait a frame. The first pass runs as soon
    // as the routine starts. It is handed back unstarted: the caller starts it or waits on it.
    engine::Routine whileLoop(float parameter, std::function<bool(float)> comparer,
                              std::function<float(float)> increment,
                              std::function<void(float)> action);

private:
    static engine::Routine AfterFrames(Action action, long ticks);
    static engine::Routine AfterSeconds(Action action, float timeDelay);
    static engine::Routine AfterRealSeconds(Action action, float timeDelay);
};

}  // namespace game
