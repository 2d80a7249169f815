#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;

struct WindowSettings {
    std::string title = "Stickman Wreckway";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Each frame takes this much time instead of the real time between frames (0: real time).
    // A run played by itself takes 1/60 s a frame, as the headless runner does, so it repeats.
    float fixedDelta = 0.0f;
    // Stops after this many frames (0: until quit); tests use it as a safety net.
    long maxFrames = 0;
    // Called before every frame with the frame number (from 1): scripted runs push events here.
    std::function<void(long frame)> beforeFrame;
};

// The window game (SDL underneath, engine/platform/sdl): opens a resizable window, puts the
// renderer on it and runs engine.Frame with the real time between frames, or fixedDelta (vsync
// paces it; without vsync it sleeps to about 60 frames a second) until the game quits. The window
// closing, Escape (the back key) that neither a listener nor the game took (Input::TakeBackKey) in
// the frame it went down, or Engine::RequestQuit end it. Losing focus or going to the background
// pauses the engine; coming back resumes it. F11 toggles fullscreen. Returns 0 on a clean quit, 1
// when no window could open.
int RunWindowLoop(Engine& engine, const WindowSettings& settings);

}  // namespace engine
