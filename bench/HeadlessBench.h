#pragma once

// Pieces shared by the benches that time headless game frames against their physics world
// stepped alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace bench {

// Lays out and animates like the real renderer but draws nothing: the frames' game work alone.
class UndrawnRenderer : public engine::Renderer {
public:
    void Render() override {}
};

// The physics side, window by window: a fresh Level (untimed) plays up to the window's first
// frame, so its world holds the bodies, joints and contacts the game has there, and then only
// its world is stepped, timed, for the fixed steps the game took in that window. Level has
// Play(frames) and World().
template <class Level>
void StepWorldsAlone(benchmark::State& state, const std::vector<long>& stepsPerWindow,
                     int windowFrames) {
    for (auto _ : state) {
        for (size_t w = 0; w < stepsPerWindow.size(); ++w) {
            state.PauseTiming();
            auto level = std::make_unique<Level>();
            level->Play(static_cast<int>(w) * windowFrames);
            engine::PhysicsWorld& world = level->World();
            state.ResumeTiming();
            for (long i = 0; i < stepsPerWindow[w]; ++i)
                world.FixedStep(engine::Time::FixedDeltaTime());
            state.PauseTiming();
            level.reset();
            state.ResumeTiming();
        }
    }
}

}  // namespace bench
