// Level 0 headless: a whole game frame (logic, physics and animation, nothing drawn) against its
// physics world stepped alone, in the same run. Each side plays the level from its gas press for
// the same frames; the physics side then steps its world alone for as many fixed steps as the
// game side took. Prints "level ratio <game frames' time over the physics steps' time>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/InGameCanvas.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lays out and animates like the real one but draws nothing.
class UndrawnRenderer : public engine::Renderer {
public:
    void Render() override {}
};

struct Level {
    engine::Engine engine;

    Level() {
        engine.SetSystem(
            std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
        engine.SetSystem<engine::Renderer>(std::make_unique<UndrawnRenderer>());
        engine::Random::InitState(1);
        engine::SceneLoader::InstallBuildList(engine);
        engine.LoadSceneNow(1);
    }
    // Frames up to and past the gas press, which starts the run.
    void StartRun() {
        for (int i = 0; i < 10; ++i)
            engine.Frame(1.0f / 60.0f);
        Gas(engine::PointerPhase::down);
        engine.Frame(1.0f / 60.0f);
        Gas(engine::PointerPhase::up);
        engine.Frame(1.0f / 60.0f);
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    engine::DataFolder::Set((std::filesystem::temp_directory_path() / "wreckway-bench-level").string());
    constexpr int frames = 600;  // ten seconds of the run: the ride, the throw and the tumble
    std::vector<double> game;
    std::vector<double> physics;
    for (int run = 0; run < 5; ++run) {
        long steps = 0;
        {
            Level level;
            level.StartRun();
            auto& world = level.engine.GetSystem<engine::PhysicsWorld>();
            const long before = world.StepCount();
            const auto t0 = Clock::now();
            for (int i = 0; i < frames; ++i)
                level.engine.Frame(1.0f / 60.0f);
            game.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            steps = world.StepCount() - before;
        }
        {
            Level level;
            level.StartRun();
            auto& world = level.engine.GetSystem<engine::PhysicsWorld>();
            const auto t0 = Clock::now();
            for (long i = 0; i < steps; ++i)
                world.FixedStep(engine::Time::FixedDeltaTime());
            physics.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        std::printf("run %d: %d frames in %.3f s, %ld physics steps alone in %.3f s\n", run,
                    frames, game.back(), steps, physics.back());
    }
    const double g = Median(game);
    const double p = Median(physics);
    std::printf("game frames per second %.0f, physics-alone frames per second %.0f\n",
                frames / g, frames / p);
    std::printf("level ratio %.2f\n", g / p);
    return 0;
}
