#include "app/WindowGame.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "game/ui/chupscreen.h"

namespace app {

int RunWindow(const RunOptions& options, const WindowOptions& window) {
    engine::Engine engine;
    if (!StartRun(engine, options)) {
        std::printf("No scene '%s' could be started.\n", options.scene.c_str());
        return 2;
    }
    if (window.developerCapture) {
        engine::GameObject::Create("Developer Screen Capture")->AddComponent<game::chupscreen>();
    }
    if (!options.autoplay) return RunWindowGame(engine, window);

    engine::WindowSettings settings = WindowSettingsFor(window);
    settings.fixedDelta = fixedFrameDelta;
    settings.maxFrames = options.frames;
    Autoplay autoplay(options.play);
    settings.beforeFrame = [&](long) {
        if (!autoplay.Step()) engine.RequestQuit();
    };
    const int code = engine::RunWindowLoop(engine, settings);
    if (code != 0) return code;
    return PrintSummary(engine);
}

}  // namespace app
