// Level 0 headless: its game frames (logic, physics and animation, nothing drawn) against its
// physics world stepped alone, in the same run. Prints "level ratio <the frames' time over the
// physics steps' time>".
//
// The game side plays the run from the gas press: the ride, the throw under slow motion, the
// flight, the rest and the results panel. The physics side covers the same run in short windows:
// for each window a fresh level plays the game up to the window's first frame (untimed), so its
// world holds the bodies, joints and contacts the level has there, and then only its world is
// stepped, for as many fixed steps as the game took in that window. The level repeats itself
// exactly from the same seed, so both sides see the same run.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "HeadlessBench.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameController.h"
#include "game/ui/InGameCanvas.h"

namespace {

constexpr float frameDelta = 1.0f / 60.0f;
constexpr int windowFrames = 20;  // short, so the world stepped alone keeps close to the run
// The run lasts until the results panel shows, and a second more; a run that never gets there
// stops after a minute.
constexpr int framesAfterResults = 60;
constexpr int maximumFrames = 3600;
constexpr int passes = 7;

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / "wreckway-bench-level";
}

struct Level {
    engine::Engine engine;

    Level() {
        // Every run starts from a fresh install, so every run is the same.
        std::filesystem::remove_all(DataDir());
        engine::Preferences::Reload();
        engine.SetSystem(
            std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
        engine.SetSystem<engine::Renderer>(std::make_unique<bench::UndrawnRenderer>());
        engine::Random::InitState(1);
        engine::SceneLoader::InstallBuildList(engine);
        engine.LoadSceneNow(1);
        // Frames up to and past the gas press, which starts the run.
        Play(10);
        Gas(engine::PointerPhase::down);
        Play(1);
        Gas(engine::PointerPhase::up);
        Play(1);
    }
    engine::PhysicsWorld& World() { return engine.GetSystem<engine::PhysicsWorld>(); }
    void Play(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(frameDelta);
    }
    static void Gas(engine::PointerPhase phase) {
        game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
        if (canvas == nullptr || !canvas->gasButton) return;
        auto* rect = canvas->gasButton->GetGameObject().GetComponent<engine::RectTransform>();
        if (rect != nullptr) {
            engine::EventSystem::Current().InjectPointer(0, phase, rect->ScreenRect().Center());
        }
    }
};

// The fixed steps the run takes in each window (slow motion takes fewer), from one untimed run.
const std::vector<long>& StepsPerWindow() {
    static const std::vector<long> steps = [] {
        std::vector<long> out;
        Level level;
        int shown = -1;  // frames played when the results showed
        for (int played = 0; played < maximumFrames; played += windowFrames) {
            if (shown >= 0 && played >= shown + framesAfterResults) break;
            const long before = level.World().StepCount();
            level.Play(windowFrames);
            out.push_back(level.World().StepCount() - before);
            const game::GameController* controller = game::GameController::instance.Get();
            if (shown < 0 && controller != nullptr &&
                controller->gameState() == game::GameState::after_gameplay) {
                shown = played + windowFrames;
            }
        }
        return out;
    }();
    return steps;
}

int WindowCount() {
    return static_cast<int>(StepsPerWindow().size());
}

void ReportFramesPerSecond(benchmark::State& state) {
    state.counters["frames_per_s"] = benchmark::Counter(
        WindowCount() * windowFrames, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LevelFrames(benchmark::State& state) {
    const std::vector<long>& expected = StepsPerWindow();
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>();
        std::vector<long> steps;
        state.ResumeTiming();
        for (int w = 0; w < WindowCount(); ++w) {
            const long before = level->World().StepCount();
            level->Play(windowFrames);
            steps.push_back(level->World().StepCount() - before);
        }
        state.PauseTiming();
        level.reset();
        if (steps != expected) {
            state.SkipWithError("the run did not repeat itself: the sides would not compare");
        }
        state.ResumeTiming();
    }
    ReportFramesPerSecond(state);
}

void BM_PhysicsAlone(benchmark::State& state) {
    bench::StepWorldsAlone<Level>(state, StepsPerWindow(), windowFrames);
    ReportFramesPerSecond(state);
}

}  // namespace

int main(int argc, char** argv) {
    engine::DataFolder::Set(DataDir().string());
    // One iteration is the whole run on each side. The machine is shared: the sides take turns,
    // so a busy spell slows both, and the fastest pass of each is compared.
    bench::RegisterPassesInTurn(
        passes, {{"BM_LevelFrames", &BM_LevelFrames}, {"BM_PhysicsAlone", &BM_PhysicsAlone}});
    return bench::RunAndPrintRatio(argc, argv, "level", "BM_LevelFrames", "BM_PhysicsAlone",
                                   bench::Pick::fastest);
}
