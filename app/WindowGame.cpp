#include "app/WindowGame.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "game/replay/ReplayRecorder.h"
#include "game/ui/chupscreen.h"

namespace app {

int RunWindow(const RunOptions& options, const WindowOptions& window) {
    engine::Engine engine;
    // Every level run is recorded, and saved with its summary when its scene ends or the game
    // closes.
    auto& recorder = engine.GetSystem<game::ReplayRecorder>();
    recorder.SetSeed(options.seed);
    recorder.SetSummaryBuilder(
        [&engine] { return BuildSummary(engine, nlohmann::json::object()); });
    if (!StartRun(engine, options)) {
        std::printf("No scene '%s' could be started.\n", options.scene.c_str());
        return 2;
    }
    if (window.developerCapture) {
        engine::GameObject::Create("Developer Screen Capture")->AddComponent<game::chupscreen>();
    }
    if (!options.autoplay) {
        const int code = RunWindowGame(engine, window);
        recorder.Finish(BuildSummary(engine, nlohmann::json::object()));
        return code;
    }

    engine::WindowSettings settings;
    settings.width = window.width;
    settings.height = window.height;
    settings.fullscreen = window.fullscreen;
    settings.fixedDelta = fixedFrameDelta;
    settings.maxFrames = options.frames;
    Autoplay autoplay(options.play);
    settings.beforeFrame = [&](long) {
        if (!autoplay.Step()) engine.RequestQuit();
    };
    const int code = engine::RunWindowLoop(engine, settings);
    if (code != 0) return code;
    const nlohmann::json summary = BuildSummary(engine, nlohmann::json::object());
    recorder.Finish(summary);
    return PrintBuiltSummary(summary);
}

}  // namespace app
