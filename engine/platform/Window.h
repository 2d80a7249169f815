#pragma once

#include <functional>
#include <string>

#include "engine/ui/UISystem.h"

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
    // A phone on the desktop: the mouse comes as a finger (SdlInputSource::SetTouchEmulation),
    // the interface keeps inside `safeArea`, and F9 sends the game to the background and brings
    // it back, as a phone's home button and the return to the game do.
    bool phone = false;
    SafeInsets safeArea;
};

// The window game (SDL underneath, engine/platform/sdl): opens a resizable window, puts the
// renderer on it and runs engine.Frame with the real time between frames, or fixedDelta (vsync
// paces it; without vsync it sleeps to about 60 frames a second) until the game quits. The window
// closing, Escape (the back key) that neither a listener nor the game took (Input::TakeBackKey) in
// the frame it went down, or Engine::RequestQuit end it. Losing focus or going to the background
// pauses the engine; coming back resumes it. Going to the background (a phone's home button, F9
// in the phone mode) also saves the preferences store, since a phone may end the process there
// without a quit. F11 toggles fullscreen. Returns 0 on a clean quit, 1
// when no window could open.
int RunWindowLoop(Engine& engine, const WindowSettings& settings);

}  // namespace engine
