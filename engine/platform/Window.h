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
    // Stops after this many frames (0: until quit); tests use it as a safety net.
    long maxFrames = 0;
    // Called before every frame with the frame number (from 1): scripted runs push events here.
    std::function<void(long frame)> beforeFrame;
};

// The window game (SDL underneath, engine/platform/sdl): opens a resizable window, puts the
// renderer on it and runs engine.Frame with the real time between frames (vsync paces it; without
// vsync it sleeps to about 60 frames a second) until the game quits. The window closing, Escape
// that nothing consumed, or Engine::RequestQuit end it. Losing focus or going to the background
// pauses the engine; coming back resumes it. F11 toggles fullscreen. Returns 0 on a clean quit, 1
// when no window could open.
int RunWindowLoop(Engine& engine, const WindowSettings& settings);

}  // namespace engine
