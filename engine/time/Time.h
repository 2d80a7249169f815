#pragma once

namespace engine {

// The clock of the running engine. Game time advances by the frame delta times the time scale;
// physics steps are always FixedDeltaTime() of game time, and the time scale only changes how many
// of them run per frame. Real time ignores the time scale.
class Time {
public:
    // Scaled frame delta; inside a fixed step, the step length.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Game time since start (scaled); inside a fixed step, the time of that step.
    static float GameTime();
    // Real time since start (unscaled). Headless runs advance it by the fixed frame delta.
    static float RealTime();
    static float FixedDeltaTime();
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long FrameCount();
    static bool InFixedStep();
};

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

}  // namespace engine
