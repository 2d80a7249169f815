#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace app {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

// The window game for the loaded first scene: runs until the player quits; 0 on a clean quit.
inline int RunWindowGame(engine::Engine& engine, const WindowOptions& options) {
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    return engine::RunWindowLoop(engine, settings);
}

}  // namespace app
