// Tearing down a scene of 2N objects against twice the teardown of N: a scene change costs time
// linear in what the scene holds. Each object carries behaviours (some running a routine) and
// children. A second pair of scenes holds only physics bodies (a box collider on a rigidbody
// each). Prints "physics teardown ratio <x>", then "teardown ratio <cost of 2N over twice the
// cost of N>", each near 1 when linear.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace {

constexpr int smallScene = 8000;
constexpr int largeScene = 2 * smallScene;
constexpr int smallBodies = 2000;
constexpr int largeBodies = 2 * smallBodies;

class Ticker : public engine::Behaviour {
public:
    float value = 0.0f;
    void Update() override { value += engine::Time::DeltaTime(); }
};

class Waiter : public engine::Behaviour {
public:
    void Start() override { StartRoutine(Wait()); }
    engine::Routine Wait() { co_await engine::WaitSeconds(1000.0f); }
};

class Plain : public engine::Behaviour {};

void Populate(int objects) {
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* root = engine::GameObject::Create("object");
        root->AddComponent<Ticker>();
        root->AddComponent<Plain>();
        if (i % 4 == 0) root->AddComponent<Waiter>();
        for (int c = 0; c < 2; ++c) {
            engine::GameObject* child = engine::GameObject::Create("child", &root->GetTransform());
            child->AddComponent<Plain>();
        }
    }
}

// Bodies far enough apart that none touches: what is measured is leaving the world.
void PopulateBodies(int bodies) {
    for (int i = 0; i < bodies; ++i) {
        engine::GameObject* go = engine::GameObject::Create("body");
        go->GetTransform().SetPosition(engine::Vector3(static_cast<float>(i) * 3.0f, 0.0f, 0.0f));
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
    }
}

void RunTeardown(benchmark::State& state, void (*populate)(int)) {
    const int objects = static_cast<int>(state.range(0));
    std::unique_ptr<engine::Engine> e;
    for (auto _ : state) {
        state.PauseTiming();
        e.reset();  // the last run's engine goes untimed, before the next one becomes current
        e = std::make_unique<engine::Engine>();
        e->SetSceneBuilder([](const engine::SceneEntry&, std::vector<engine::GameObject*>&) {
            return true;  // the next scene is empty
        });
        populate(objects);
        e->Frame(1.0f / 60.0f);  // started, routines running, bodies in the world
        state.ResumeTiming();
        e->LoadSceneNow(engine::SceneEntry{"Empty", ""});
    }
    e.reset();
}

void BM_Teardown(benchmark::State& state) {
    RunTeardown(state, &Populate);
}

void BM_PhysicsTeardown(benchmark::State& state) {
    RunTeardown(state, &PopulateBodies);
}

// Also keeps the fastest run of the physics pair, for its own ratio line.
class TeardownReporter : public bench::RatioReporter {
public:
    TeardownReporter()
        : RatioReporter(bench::Pick::fastest, "BM_Teardown/16000", "BM_Teardown/8000") {}

    void ReportRuns(const std::vector<Run>& runs) override {
        RatioReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string& name = run.benchmark_name();
            const double seconds = run.GetAdjustedRealTime();
            if (name.rfind(Named(largeBodies), 0) == 0) Keep(large, seconds);
            if (name.rfind(Named(smallBodies), 0) == 0) Keep(small, seconds);
        }
    }

    double large = 0.0;
    double small = 0.0;

private:
    static std::string Named(int bodies) {
        return "BM_PhysicsTeardown/" + std::to_string(bodies) + "/";
    }
    static void Keep(double& figure, double value) {
        if (figure == 0.0 || value < figure) figure = value;
    }
};

}  // namespace

BENCHMARK(BM_PhysicsTeardown)
    ->Arg(smallBodies)
    ->Arg(largeBodies)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK(BM_Teardown)
    ->Arg(smallScene)
    ->Arg(largeScene)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TeardownReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.small > 0.0) {
        std::printf("physics teardown ratio %.2f\n", reporter.large / (reporter.small * 2.0));
    }
    if (reporter.baselineSeconds > 0.0) {
        std::printf("teardown ratio %.2f\n",
                    reporter.subjectSeconds / (reporter.baselineSeconds * 2.0));
    } else {
        std::printf("teardown ratio unavailable: the baseline did not run\n");
    }
    return 0;
}
