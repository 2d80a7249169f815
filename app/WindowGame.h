#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "app/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace app {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Closes the window after this many frames (0: when the player quits).
    long maxFrames = 0;
    // The developer screen capture: holding space saves every frame.
    bool developerCapture = false;
    // A phone on the desktop (--phone): touches from the mouse, the phone's safe area, and F9 for
    // the background and back (engine::WindowSettings::phone).
    bool phone = false;
};

// The phone mode's window: a common phone screen in landscape, and the insets its rounded
// corners and notch take, on either side since the phone may be turned either way.
inline constexpr int phoneWidth = 854;
inline constexpr int phoneHeight = 480;
inline constexpr engine::SafeInsets phoneSafeArea{28.0f, 28.0f, 0.0f, 0.0f};

// The window's settings for the options, the phone mode's among them.
inline engine::WindowSettings WindowSettingsFor(const WindowOptions& options) {
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.maxFrames = options.maxFrames;
    settings.phone = options.phone;
    if (options.phone) settings.safeArea = phoneSafeArea;
    return settings;
}

// "854x480": a window size, each side 1 to 16384 pixels; none for anything else.
inline std::optional<WindowOptions> ParseWindowSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2) return std::nullopt;
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
    WindowOptions options;
    options.width = width;
    options.height = height;
    return options;
}

// The window game for the loaded first scene: runs until the player quits; 0 on a clean quit.
inline int RunWindowGame(engine::Engine& engine, const WindowOptions& options) {
    return engine::RunWindowLoop(engine, WindowSettingsFor(options));
}

// The window game started as the headless runner starts (StartRun: the seed, the input script,
// the scene). A level played by itself (options.autoplay) takes 1/60 s a frame, stops when its
// results have shown or after options.frames, and prints its summary as the headless run does:
// the same options give the same run in both. The window has the size and mode of `window`.
// Returns the process exit code.
int RunWindow(const RunOptions& options, const WindowOptions& window = {});

}  // namespace app
