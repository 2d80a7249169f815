// Tearing down a scene of 2N objects against twice the teardown of N: a scene change costs time
// linear in what the scene holds. Each object carries behaviours (some running a routine) and
// children. Prints "teardown ratio <cost of 2N over twice the cost of N>", near 1 when linear.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace {

constexpr int smallScene = 8000;
constexpr int largeScene = 2 * smallScene;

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

void BM_Teardown(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    std::unique_ptr<engine::Engine> e;
    for (auto _ : state) {
        state.PauseTiming();
        e.reset();  // the last run's engine goes untimed, before the next one becomes current
        e = std::make_unique<engine::Engine>();
        e->SetSceneBuilder([](const engine::SceneEntry&, std::vector<engine::GameObject*>&) {
            return true;  // the next scene is empty
        });
        Populate(objects);
        e->Frame(1.0f / 60.0f);  // started, routines running
        state.ResumeTiming();
        e->LoadSceneNow(engine::SceneEntry{"Empty", ""});
    }
    e.reset();
}

}  // namespace

BENCHMARK(BM_Teardown)
    ->Arg(smallScene)
    ->Arg(largeScene)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

int main(int argc, char** argv) {
    return bench::RunAndPrintRatio(argc, argv, "teardown", "BM_Teardown/16000", "BM_Teardown/8000",
                                   bench::Pick::fastest, 2.0);
}
