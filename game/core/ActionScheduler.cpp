/*
 * Pairs each RunAction variant with a small coroutine that waits in its own unit, then calls the
 * action if it holds one. The coroutines take the action by value because it must survive in their
 * frame across the wait.
 */
#include "game/core/ActionScheduler.h"

namespace game {

engine::Routine ActionScheduler::AfterFrames(Action action, long ticks) {
    for (long i = 0; i < ticks; ++i)
        co_await engine::WaitFrame{};
    if (action) action();
}

engine::Routine ActionScheduler::AfterSeconds(Action action, float timeDelay) {
    co_await engine::WaitSeconds{timeDelay};
    if (action) action();
}

engine::Routine ActionScheduler::AfterRealSeconds(Action action, float timeDelay) {
    co_await engine::WaitRealSeconds{timeDelay};
    if (action) action();
}

engine::RoutineHandle ActionScheduler::RunAction(Action action, long ticks) {
    return StartRoutine(AfterFrames(std::move(action), ticks));
}

engine::RoutineHandle ActionScheduler::RunAction(Action action, float timeDelay) {
    return StartRoutine(AfterSeconds(std::move(action), timeDelay));
}

engine::RoutineHandle ActionScheduler::RunActionNonDeltaTime(Action action, float timeDelay) {
    return StartRoutine(AfterRealSeconds(std::move(action), timeDelay));
}

engine::Routine ActionScheduler::whileLoop(float parameter, std::function<bool(float)> comparer,
                                           std::function<float(float)> increment,
                                           std::function<void(float)> action) {
    // From 0, with a test of below 3 and a step of 1, the action gets 0, 1 and 2 on successive
    // frames. Without an increment the parameter stays put, so only the comparer's own answer can
    // end the loop.
    while (comparer && comparer(parameter)) {
        if (action) action(parameter);
        if (increment) parameter = increment(parameter);
        co_await engine::WaitFrame{};
    }
}

WRECKWAY_REGISTER_COMPONENT(ActionScheduler)

}  // namespace game
