#pragma once

#include "engine/core/TimeState.h"

namespace engine {

// The clock of the running engine. Game time advances by the frame delta times the time scale;
// physics steps are always FixedDeltaTime() of game time, and the time scale only changes how many
// of them run per frame. Real time ignores the time scale.
class Time {
public:
    // Scaled frame delta; inside a fixed step, the step length.
    static float DeltaTime() {
        const TimeState* state = TimeState::Current();
        if (state == nullptr) return 0.0f;
        return state->inFixedStep ? TimeState::fixedDelta : state->deltaTime;
    }
    static float UnscaledDeltaTime() {
        const TimeState* state = TimeState::Current();
        return state ? state->unscaledDeltaTime : 0.0f;
    }
    // Game time since start (scaled); inside a fixed step, the time of that step.
    static float GameTime() {
        const TimeState* state = TimeState::Current();
        if (state == nullptr) return 0.0f;
        return static_cast<float>(state->inFixedStep ? state->fixedTime : state->gameTime);
    }
    // Real time since start (unscaled). Headless runs advance it by the fixed frame delta.
    static float RealTime() {
        const TimeState* state = TimeState::Current();
        return state ? static_cast<float>(state->realTime) : 0.0f;
    }
    // Real time while the game clock ran (unscaled): like RealTime, but it stands still while
    // the clock is held, so what the game times in real seconds (slow motion) waits with it.
    static double PlayTime() {
        const TimeState* state = TimeState::Current();
        return state ? state->playTime : 0.0;
    }
    // Holds the game clock, or lets it go, from the next time a frame takes its time (the
    // interface's pointer handling comes before that in a frame). While held, frames still run
    // (the interface fades and takes pointers in real time) but a frame's game time is 0, no
    // fixed step runs and play time stands still; the time scale is left as it is.
    static void HoldGameClock(bool hold) {
        if (TimeState* state = TimeState::Current()) state->held = hold;
    }
    static bool GameClockHeld() {
        const TimeState* state = TimeState::Current();
        return state && state->held;
    }
    static float FixedDeltaTime() { return TimeState::fixedDelta; }
    static float FixedTime() {
        const TimeState* state = TimeState::Current();
        return state ? static_cast<float>(state->fixedTime) : 0.0f;
    }
    static float TimeScale() {
        const TimeState* state = TimeState::Current();
        return state ? state->timeScale : 1.0f;
    }
    // Refuses negative and non-finite scales (0 stops game time).
    static void SetTimeScale(float scale);
    static long FrameCount() {
        const TimeState* state = TimeState::Current();
        return state ? state->frameCount : 0;
    }
    static bool InFixedStep() {
        const TimeState* state = TimeState::Current();
        return state && state->inFixedStep;
    }
};

}  // namespace engine
