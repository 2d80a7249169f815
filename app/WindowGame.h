#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace app {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Closes the window after this many frames (0: when the player quits).
    long maxFrames = 0;
};

// The window game for the loaded first scene: runs until the player quits; 0 on a clean quit.
inline int RunWindowGame(engine::Engine& engine, const WindowOptions& options) {
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.maxFrames = options.maxFrames;
    return engine::RunWindowLoop(engine, settings);
}

}  // namespace app
