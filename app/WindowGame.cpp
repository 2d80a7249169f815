#include "app/WindowGame.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/ClipSaver.h"
#include "app/ReplayScreenPlayer.h"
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
    // The results' "Save clip" films the run with a headless copy of this executable.
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        auto saver =
            std::make_unique<ClipSaver>(std::string(self, static_cast<std::size_t>(length)));
        engine.SetSystem<ClipSaver>(std::move(saver));
    }
    if (!StartRun(engine, options)) {
        std::printf("No scene '%s' could be started.\n", options.scene.c_str());
        return 2;
    }
    if (window.developerCapture) {
        engine::GameObject::Create("Developer Screen Capture")->AddComponent<game::chupscreen>();
    }
    if (!options.autoplay) {
        const int code = RunWindowGame(engine, window);
        // A replay still on the screen goes before the game's quit hooks save its values.
        CloseReplayScreen(engine);
        recorder.Finish(BuildSummary(engine, nlohmann::json::object()));
        return code;
    }

    engine::WindowSettings settings = WindowSettingsFor(window);
    settings.fixedDelta = fixedFrameDelta;
    settings.maxFrames = options.frames;
    Autoplay autoplay(options.play);
    settings.beforeFrame = [&](long) {
        if (!autoplay.Step()) engine.RequestQuit();
    };
    const int code = engine::RunWindowLoop(engine, settings);
    CloseReplayScreen(engine);
    if (code != 0) return code;
    const nlohmann::json summary = BuildSummary(engine, nlohmann::json::object());
    recorder.Finish(summary);
    return PrintBuiltSummary(summary);
}

}  // namespace app
