// A game frame (the stickman driver, joint matching and the physics step) with 20 stickmen,
// against 20 times the frame with one, in the same run. Prints "stickman ratio <cost of the
// 20-stickman frame over 20 one-stickman frames>": 1 means the cost grows linearly.
//
// Both sides run the same 600 frames from the drop (fall, landing and rest) after the same two
// warm-up frames, in repetitions that alternate between the sides. The machine is shared and a
// busy spell only ever adds time, so each frame's figure is its fastest over the repetitions of
// its side, and a side's cost is the sum of those.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace {

constexpr int frames = 600;
constexpr int repetitions = 15;
constexpr int many = 20;

// One run of `count` stickmen falling side by side onto flat ground, 10 units apart: a stickman
// lying flat reaches under 2 units from where it stood, so neighbours never touch and each does
// a lone one's work. Each frame's time goes into `fastest` where it beats the figure there.
bool Run(int count, std::vector<double>& fastest) {
    engine::Engine e;
    auto* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(8);
    ground->GetTransform().SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({4000, 2, 4});
    const engine::GameObject* tpl = engine::Resources::LoadTemplate("Templates/Stickman/Stickman");
    if (tpl == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        engine::Instantiate(*tpl, engine::Vector3(10.0f * static_cast<float>(i), 1.0f, 0.0f),
                            engine::IdentityRotation());
    }
    for (int i = 0; i < 2; ++i)
        e.Frame(1.0f / 60.0f);
    using Clock = std::chrono::steady_clock;
    for (int k = 0; k < frames; ++k) {
        const Clock::time_point start = Clock::now();
        e.Frame(1.0f / 60.0f);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        fastest[static_cast<size_t>(k)] = std::min(fastest[static_cast<size_t>(k)], seconds);
    }
    return true;
}

double Sum(const std::vector<double>& v) {
    double total = 0.0;
    for (const double x : v)
        total += x;
    return total;
}

}  // namespace

int main() {
    // Nothing is heard: no sound device is opened for each of the thirty worlds.
    setenv("WRECKWAY_AUDIO", "null", 0);
    const double none = std::numeric_limits<double>::infinity();
    std::vector<double> one(frames, none);
    std::vector<double> twenty(frames, none);
    for (int r = 0; r < repetitions; ++r) {
        // Alternate which side goes first, so neither always follows the other.
        const bool oneFirst = r % 2 == 0;
        if (!Run(oneFirst ? 1 : many, oneFirst ? one : twenty) ||
            !Run(oneFirst ? many : 1, oneFirst ? twenty : one)) {
            std::printf("stickman ratio unavailable: no stickman template\n");
            return 1;
        }
    }
    const double perFrameOne = Sum(one) / frames;
    const double perFrameTwenty = Sum(twenty) / frames;
    std::printf("1 stickman: %.1f us per frame\n", perFrameOne * 1e6);
    std::printf("%d stickmen: %.1f us per frame (%.1f us per stickman)\n", many,
                perFrameTwenty * 1e6, perFrameTwenty * 1e6 / many);
    std::printf("stickman ratio %.2f\n", perFrameTwenty / (perFrameOne * many));
    return 0;
}
