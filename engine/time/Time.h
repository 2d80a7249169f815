#pragma once

namespace engine {

struct TimeState {
    static constexpr float fixedDelta = 0.02f;
    static constexpr float maximumDelta = 1.0f / 3.0f;
    static constexpr int maxStepsPerFrame = 16;

    double gameTime = 0.0;
    double realTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double accumulator = 0.0;
    long frameCount = 0;
    bool inFixedStep = false;
};

// The clock of the running engine. Game time advances by the frame delta times the time scale;
// physics steps are always FixedDeltaTime() of game time, and the time scale only changes how many
// of them run per frame. Real time ignores the time scale.
class Time {
public:
    // Scaled frame delta; inside a fixed step, the step length.
    static float DeltaTime() {
        if (state == nullptr) return 0.0f;
        return state->inFixedStep ? TimeState::fixedDelta : state->deltaTime;
    }
    static float UnscaledDeltaTime() { return state ? state->unscaledDeltaTime : 0.0f; }
    // Game time since start (scaled); inside a fixed step, the time of that step.
    static float GameTime() {
        if (state == nullptr) return 0.0f;
        return static_cast<float>(state->inFixedStep ? state->fixedTime : state->gameTime);
    }
    // Real time since start (unscaled). Headless runs advance it by the fixed frame delta.
    static float RealTime() { return state ? static_cast<float>(state->realTime) : 0.0f; }
    static float FixedDeltaTime() { return TimeState::fixedDelta; }
    static float FixedTime() { return state ? static_cast<float>(state->fixedTime) : 0.0f; }
    static float TimeScale() { return state ? state->timeScale : 1.0f; }
    // Refuses negative and non-finite scales (0 stops game time).
    static void SetTimeScale(float scale);
    static long FrameCount() { return state ? state->frameCount : 0; }
    static bool InFixedStep() { return state && state->inFixedStep; }

private:
    friend class Engine;
    // The clock of the current engine, set by the engine itself.
    static inline TimeState* state = nullptr;
};

}  // namespace engine
