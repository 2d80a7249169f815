#pragma once

#include "app/HeadlessRunner.h"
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

// The window game started as the headless runner starts (StartRun: the seed, the input script,
// the scene). A level played by itself (options.autoplay) takes 1/60 s a frame, stops when its
// results have shown or after options.frames, and prints its summary as the headless run does:
// the same options give the same run in both. Returns the process exit code.
int RunWindow(const RunOptions& options);

}  // namespace app
