// One frame of 1,000 objects with 5 behaviours each, against a plain loop of virtual calls doing
// the same work. Prints "frame ratio <engine frame cost over the plain loop>".
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace {

constexpr int objectCount = 1000;
constexpr int behavioursPerObject = 5;

// The work each behaviour does per frame: a little arithmetic on its own state. Both sides make
// a real call for it (the compiler would otherwise inline the plain loop's calls away, and a loop
// of virtual calls that are not calls is no baseline).
struct Work {
    float value = 1.0f;
    void Step(float dt) { value = value * 0.999f + dt; }
};

class Worker : public engine::Behaviour {
public:
    Work work;
    [[gnu::noinline]] void Update() override { work.Step(engine::Time::DeltaTime()); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update(float dt) = 0;
};
struct PlainWorker : PlainBase {
    Work work;
    [[gnu::noinline]] void Update(float dt) override { work.Step(dt); }
};

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < objectCount; ++i) {
        engine::GameObject* go = engine::GameObject::Create("object");
        for (int b = 0; b < behavioursPerObject; ++b)
            go->AddComponent<Worker>();
    }
    e.Frame(1.0f / 60.0f);
    for (auto _ : state)
        e.Frame(1.0f / 60.0f);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> workers;
    for (int i = 0; i < objectCount * behavioursPerObject; ++i) {
        workers.push_back(std::make_unique<PlainWorker>());
    }
    for (auto _ : state) {
        for (auto& w : workers)
            w->Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_EngineFrame)->MinTime(0.5);
BENCHMARK(BM_PlainVirtualLoop)->MinTime(0.5);

int main(int argc, char** argv) {
    return bench::RunAndPrintRatio(argc, argv, "frame", "BM_EngineFrame", "BM_PlainVirtualLoop");
}
