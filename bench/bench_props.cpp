// A level-sized scene of props headless: 30 explosive barrels, 10 pistons punching out in turn, a
// frozen pyramid of 15 stickmen and fire burning on every one of their limbs. Its game frames
// (every behaviour, the flames, the routines and physics, nothing drawn) against its physics
// world stepped alone, in the same run. Prints "props ratio <the frames' time over the physics
// steps' time>".
//
// As in the level bench, the physics side covers the same frames in short windows: for each
// window a fresh scene plays up to the window's first frame (untimed), so its world holds the
// bodies and contacts the game has there, and then only its world is stepped, for as many fixed
// steps as the game took in that window.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "HeadlessBench.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "game/props/LimbFire.h"
#include "game/props/Piston.h"
#include "game/props/StickmanPyramid.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace {

constexpr float frameDelta = 1.0f / 60.0f;
constexpr int windowFrames = 60;
constexpr int windows = 6;
constexpr int passes = 7;
// A piston fires every this many frames, each in turn.
constexpr int pistonEvery = 20;

engine::GameObject* Place(const char* templatePath, const engine::Vector3& at) {
    const engine::GameObject* source = engine::Resources::LoadTemplate(templatePath);
    return source ? engine::Instantiate(*source, at, engine::IdentityRotation()) : nullptr;
}

struct PropsLevel {
    engine::Engine engine;
    std::vector<game::Piston*> pistons;
    int played = 0;
    bool ok = true;

    PropsLevel() {
        engine.SetSystem(
            std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
        engine.SetSystem<engine::Renderer>(std::make_unique<bench::UndrawnRenderer>());
        engine::Random::InitState(1);
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(8);
        ground->GetTransform().SetPosition({200.0f, -1.0f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({440.0f, 2.0f, 4.0f});
        for (int i = 0; i < 30; ++i)
            ok = Place("Templates/Props/ExplosiveBarrel", {10.0f + 5.0f * i, 0.55f, 0.0f}) && ok;
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* piston =
                Place("Templates/Props/Piston", {170.0f + 6.0f * i, 0.3f, 0.0f});
            if (piston != nullptr) pistons.push_back(piston->GetComponent<game::Piston>());
        }
        ok = ok && pistons.size() == 10;
        // Five rows on each other's shoulders, as in the pyramid scene.
        auto* controller =
            engine::GameObject::Create("Pyramid")->AddComponent<game::PyramidLevelController>();
        std::vector<game::StickmanPlayer*> stickmen;
        for (int row = 0, count = 5; count > 0; ++row, --count) {
            for (int k = 0; k < count; ++k) {
                const float x = 300.0f + 0.8f * (static_cast<float>(k) - 0.5f * (count - 1));
                engine::GameObject* unit =
                    Place("Templates/Props/PyramidStickman", {x, 1.6f * row, 0.0f});
                if (unit == nullptr) continue;
                stickmen.push_back(unit->GetComponent<game::StickmanPlayer>());
                controller->targets.emplace_back(stickmen.back());
            }
        }
        ok = ok && stickmen.size() == 15;
        controller->Awake();
        Play(2);
        // Fire on every limb of the pyramid.
        const engine::GameObject* fire = engine::Resources::LoadTemplate("Templates/Props/Fire");
        for (game::StickmanPlayer* stickman : stickmen) {
            game::StickmanPhysicsController* ragdoll = game::LimbFire::RagdollOf(*stickman);
            if (ragdoll == nullptr) continue;
            for (size_t limb = 0; limb < ragdoll->physicsLimbs.size(); ++limb)
                game::LimbFire::IgniteLimbs(*ragdoll, {limb}, 1, fire);
        }
        // Settled, and past the pistons' first cool-down.
        Play(60);
        played = 0;
    }
    engine::PhysicsWorld& World() { return engine.GetSystem<engine::PhysicsWorld>(); }
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (played % pistonEvery == 0 && !pistons.empty())
                pistons[static_cast<size_t>(played / pistonEvery) % pistons.size()]->StartUse();
            engine.Frame(frameDelta);
            ++played;
        }
    }
};

// The fixed steps the game takes in each window, from one untimed run.
const std::vector<long>& StepsPerWindow() {
    static const std::vector<long> steps = [] {
        std::vector<long> out;
        PropsLevel level;
        for (int w = 0; w < windows; ++w) {
            const long before = level.World().StepCount();
            level.Play(windowFrames);
            out.push_back(level.World().StepCount() - before);
        }
        return out;
    }();
    return steps;
}

void BM_PropsFrames(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<PropsLevel>();
        if (!level->ok) state.SkipWithError("the prop templates are missing");
        state.ResumeTiming();
        level->Play(windows * windowFrames);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
}

void BM_PhysicsAlone(benchmark::State& state) {
    bench::StepWorldsAlone<PropsLevel>(state, StepsPerWindow(), windowFrames);
}

}  // namespace

int main(int argc, char** argv) {
    // One iteration is the whole run on each side. The machine is shared: the sides take turns,
    // so a busy spell slows both, and the fastest pass of each is compared.
    bench::RegisterPassesInTurn(
        passes, {{"BM_PropsFrames", &BM_PropsFrames}, {"BM_PhysicsAlone", &BM_PhysicsAlone}});
    return bench::RunAndPrintRatio(argc, argv, "props", "BM_PropsFrames", "BM_PhysicsAlone",
                                   bench::Pick::fastest);
}
