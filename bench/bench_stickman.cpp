// A game frame (the stickman driver, joint matching and the physics step) with 20 stickmen,
// against 20 times the frame with one, in the same run. Prints "stickman ratio <cost of the
// 20-stickman frame over 20 one-stickman frames>": 1 means the cost grows linearly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace {

double oneSeconds = 0;
double twentySeconds = 0;

void Frames(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i)
        e.Frame(1.0f / 60.0f);
}

// Stickmen fall side by side onto flat ground, far enough apart not to touch.
void BM_StickmenFrame(benchmark::State& state) {
    engine::Engine e;
    auto* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(8);
    ground->GetTransform().SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({4000, 2, 4});
    const engine::GameObject* tpl = engine::Resources::LoadTemplate("Templates/Stickman/Stickman");
    if (tpl == nullptr) {
        state.SkipWithError("no stickman template");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Instantiate(*tpl, engine::Vector3(4.0f * static_cast<float>(i), 1.0f, 0.0f),
                            engine::IdentityRotation());
    }
    Frames(e, 2);
    for (auto _ : state)
        Frames(e, 1);
}

class Collector : public benchmark::ConsoleReporter {
public:
    // Plain text, so that the last line starts with "stickman ratio".
    Collector() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& name = run.benchmark_name();
            if (run.aggregate_name != "median") continue;
            if (name.rfind("BM_StickmenFrame/1/", 0) == 0) oneSeconds = run.GetAdjustedRealTime();
            if (name.rfind("BM_StickmenFrame/20/", 0) == 0)
                twentySeconds = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace

// Both run the same 600 frames from the drop, so they cover the same fall, landing and rest.
// The machine is shared: the medians of five repetitions are compared.
BENCHMARK(BM_StickmenFrame)
    ->Arg(1)
    ->Arg(20)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (oneSeconds > 0) std::printf("stickman ratio %.2f\n", twentySeconds / (20.0 * oneSeconds));
    return 0;
}
