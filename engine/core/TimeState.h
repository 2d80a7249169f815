#pragma once

namespace engine {

// The clock an engine owns and advances every frame: the frame's times, the time scale and the
// fixed-step accumulator. Game code reads it through `Time` (engine/time/Time.h).
struct TimeState {
    static constexpr float fixedDelta = 0.02f;
    static constexpr float maximumDelta = 1.0f / 3.0f;
    static constexpr int maxStepsPerFrame = 16;

    double gameTime = 0.0;
    double realTime = 0.0;
    // Real time that passed while the game clock ran: it stands still while the clock is held.
    double playTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double accumulator = 0.0;
    long frameCount = 0;
    bool inFixedStep = false;
    // A held game clock (the game's pause menu): frames go on for the interface, but game time,
    // play time and the fixed steps stand still, whatever the time scale says.
    bool held = false;

    // The clock of the current engine; null while there is none.
    static TimeState* Current() { return current; }

private:
    friend class Engine;
    // Set by the engine itself as it becomes current and as it goes.
    static inline TimeState* current = nullptr;
};

}  // namespace engine
