// A game frame (the stickman driver, joint matching and the physics step) with 20 stickmen,
// against 20 times the frame with one, in the same run. Prints "stickman ratio <cost of the
// 20-stickman frame over 20 one-stickman frames>": 1 means the cost grows linearly.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <cstdio>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace {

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
    return bench::RunAndPrintRatio(argc, argv, "stickman", "BM_StickmenFrame/20/",
                                   "BM_StickmenFrame/1/", bench::Pick::median, 20.0);
}
