#include "app/HeadlessRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/ReplayScreenPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneReport.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screenshot.h"
#include "game/replay/ReplayRecorder.h"

namespace app {
namespace {

void ReportNonFinite(const nlohmann::json& value, const std::string& path) {
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        engine::Log::Errorf("The run's summary holds a value that is not finite: {}", path);
    } else if (value.is_structured()) {
        for (const auto& item : value.items()) {
            ReportNonFinite(item.value(), path.empty() ? item.key() : path + "." + item.key());
        }
    }
}

}  // namespace

void ReportNonFinite(const nlohmann::json& summary) {
    ReportNonFinite(summary, "");
}

int ResolveScene(const engine::Engine& engine, const std::string& scene) {
    if (scene.empty()) return engine.BuildList().empty() ? -1 : 0;
    if (scene.find_first_not_of("0123456789") == std::string::npos) {
        // A number too large for an index names no scene, like any other that is past the list.
        int index = -1;
        const auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        return ec == std::errc() ? index : -1;
    }
    return engine.FindBuildIndex(scene);
}

bool StartScene(engine::Engine& engine, const std::string& scene) {
    const int index = ResolveScene(engine, scene);
    if (index >= 0 && index < static_cast<int>(engine.BuildList().size())) {
        return engine.LoadSceneNow(index);
    }
    // Test and tool scenes live in content/Scenes without a place in the build list.
    const engine::SceneEntry entry{scene, "Scenes/" + scene + ".json"};
    if (!scene.empty() && scene.find_first_of("/\\.") == std::string::npos &&
        engine::Files::Exists(engine::Resources::FullPath(entry.path))) {
        return engine.LoadSceneNow(entry);
    }
    engine::Log::Errorf("No scene '{}' in the build list or in Scenes/", scene);
    return false;
}

bool StartRun(engine::Engine& engine, const RunOptions& options) {
    // The same seed gives the same run, in the window as headless.
    engine::Random::InitState(options.seed);
    if (!options.inputFile.empty() &&
        !engine.GetSystem<engine::InputSystem>().LoadScript(options.inputFile)) {
        return false;
    }
    // The results' "Replay" plays the run again on the replay screen.
    InstallReplayScreen(engine);
    return engine::SceneLoader::InstallBuildList(engine) && StartScene(engine, options.scene);
}

nlohmann::json BuildSummary(engine::Engine& engine, nlohmann::json summary) {
    for (auto* reporter : engine.FindObjectsOfType<engine::SceneReporter>()) {
        reporter->Report(summary);
    }
    ReportNonFinite(summary);
    summary["frames"] = engine.GetTime().frameCount;
    summary["game_time"] = engine.GetTime().gameTime;
    summary["scene"] = engine.ActiveScene().Name();
    summary["errors"] = engine::Log::ErrorCount();
    return summary;
}

int PrintSummary(engine::Engine& engine, nlohmann::json summary) {
    return PrintBuiltSummary(BuildSummary(engine, std::move(summary)));
}

int PrintBuiltSummary(const nlohmann::json& summary) {
    std::fflush(stderr);
    std::printf("%s\n", summary.dump().c_str());
    std::fflush(stdout);
    // What the run paid or bought must be on disk for the run to count.
    if (const int failed = engine::Preferences::FailedSaves(); failed > 0) {
        std::fprintf(stderr, "%d save(s) of the run's preferences failed\n", failed);
        return 3;
    }
    // A run that logged an error played, but not as it should: scripts and tools must see it.
    return engine::Log::ErrorCount() > 0 ? 1 : 0;
}

int RunHeadless(const RunOptions& options) {
    engine::Engine engine;
    // Headless runs never open a sound device: sources keep their clocks on the null backend.
    engine.SetSystem(
        std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    // Nor do they start a browser: an address the game opens is only logged.
    engine::SetUrlOpener([](const std::string& url) {
        engine::Log::Infof("Headless run: not opening {}", url);
        return true;
    });
    // Every level run is recorded; its replay is saved with the summary printed.
    auto& recorder = engine.GetSystem<game::ReplayRecorder>();
    recorder.SetSeed(options.seed);
    if (!StartRun(engine, options)) return 2;

    bool screenshotTaken = false;
    std::optional<Autoplay> autoplay;
    if (options.autoplay) autoplay.emplace(options.play);
    for (int frame = 1; frame <= options.frames && !engine.QuitRequested(); ++frame) {
        if (autoplay && !autoplay->Step()) break;
        engine.Frame(fixedFrameDelta);
        if (!options.screenshotPath.empty() && frame == options.screenshotFrame) {
            screenshotTaken = engine::CaptureScreenshot(engine, options.screenshotPath);
        }
    }
    if (!options.screenshotPath.empty() && options.screenshotFrame < 0) {
        screenshotTaken = engine::CaptureScreenshot(engine, options.screenshotPath);
    }

    // A replay still on the screen goes first: what the game saves from here goes to the
    // player's own data folder, not the replay's.
    CloseReplayScreen(engine);

    nlohmann::json summary = nlohmann::json::object();
    if (!options.screenshotPath.empty()) summary["screenshot"] = screenshotTaken;
    summary = BuildSummary(engine, std::move(summary));
    recorder.Finish(summary);
    return PrintBuiltSummary(summary);
}

}  // namespace app
