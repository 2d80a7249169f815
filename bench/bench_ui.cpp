// One frame of interface work for 40 elements (20 sliced panels that are buttons, 20 solid
// quads) through the toolkit: the layout pass, a pointer moving over them, and recording their
// triangles. The baseline records the same geometry straight into a draw list and finds the
// element under the pointer with a hand-written loop over the same rectangles. Prints
// "ui ratio <toolkit over baseline>".
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <cstdio>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

constexpr int elementCount = 40;
constexpr float screenHeight = 720.0f;

// One element's rectangle, with y growing upward from the bottom of the screen. Both benchmarks
// take these from MakeLayout, so they measure the same geometry.
struct Place {
    engine::Vector2 lowerLeft;
    engine::Vector2 size;
    bool panel;
};

std::vector<Place> MakeLayout() {
    std::vector<Place> places;
    for (int i = 0; i < elementCount; ++i) {
        // Eight columns by five rows. Element 13 gets column 5, row 1, so its lower-left corner is
        // (795, 80). Steps of 155 by 60 around 140 by 48 elements leave gaps, so no two overlap.
        const float col = static_cast<float>(i % 8), row = static_cast<float>(i / 8);
        places.push_back({{20 + col * 155, 20 + row * 60}, {140, 48}, i % 2 == 0});
    }
    return places;
}

// The pointer sweeps across the rows, so the element under it changes often.
engine::Vector2 PointerAt(int step) {
    // Step 40 gives (1480 % 1280, 440 % 320) = (200, 120), which lies inside element 9. Other
    // steps land in a gap and hit nothing.
    return {static_cast<float>((step * 37) % 1280), static_cast<float>((step * 11) % 320)};
}

void BM_Toolkit(benchmark::State& state) {
    engine::Engine engine;
    auto& ui = engine::UISystem::Current();
    ui.SetScreenSize({1280, screenHeight});
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto panel = engine::Resources::Load<engine::Sprite>("Sprites/UI/Panel");
    for (const Place& p : MakeLayout()) {
        auto* go = engine::GameObject::Create("Element", &canvas->GetTransform());
        auto& rect = engine::RectTransform::Of(*go);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta(p.size);
        // Adding half the size turns the lower-left corner into a centre: element 0 goes from (20,
        // 20) to (90, 44).
        rect.SetAnchoredPosition(p.lowerLeft + p.size * 0.5f);
        auto* image = go->AddComponent<engine::Image>();
        if (p.panel) {
            image->sprite = panel;
            image->imageType = engine::ImageType::sliced;
            go->AddComponent<engine::Button>();
        } else {
            image->color = {0.94f, 0.14f, 0.24f, 0.8f};
        }
    }
    auto& events = engine::EventSystem::Current();
    engine::DrawList list;
    int step = 0;
    for (auto _ : state) {
        ui.SyncLayout();
        events.InjectPointer(0, engine::PointerPhase::move, PointerAt(step++));
        // Without the clear, triangles would pile up over the iterations, and both the time per
        // frame and the counter below would grow with the iteration count.
        list.Clear();
        ui.Draw(list, {1280, screenHeight});
        benchmark::DoNotOptimize(list.Indices().data());
    }
    // Three indices make a triangle. The list still holds the last frame here, so the figure can
    // be compared with the other benchmark's to confirm that both record the same amount of
    // geometry.
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
}

void BM_Baseline(benchmark::State& state) {
    engine::Engine engine;
    const std::vector<Place> places = MakeLayout();
    auto panel = engine::Resources::Load<engine::Sprite>("Sprites/UI/Panel");
    engine::DrawList list;
    int step = 0;
    for (auto _ : state) {
        const engine::Vector2 pointer = PointerAt(step++);
        int hit = -1;
        // Walks from the last drawn element to the first, so the topmost would win, and stops at
        // the first hit. In a gap, hit stays -1.
        for (int i = elementCount - 1; i >= 0 && hit < 0; --i) {
            const Place& p = places[static_cast<size_t>(i)];
            const engine::Vector2 d = pointer - p.lowerLeft;
            if (d.x >= 0 && d.y >= 0 && d.x <= p.size.x && d.y <= p.size.y) hit = i;
        }
        benchmark::DoNotOptimize(hit);
        list.Clear();
        for (const Place& p : places) {
            // The draw list measures y down from the top, so the rectangle is flipped: element 0
            // starts at 720 - 20 - 48 = 652.
            const engine::ScreenRect r{p.lowerLeft.x, screenHeight - p.lowerLeft.y - p.size.y,
                                       p.size.x, p.size.y};
            if (p.panel) {
                list.Image(*panel, r, engine::Color::White(), engine::SpriteDrawMode::sliced);
            } else {
                list.Quad(r, {0.94f, 0.14f, 0.24f, 0.8f});
            }
        }
        benchmark::DoNotOptimize(list.Indices().data());
    }
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
}

}  // namespace

BENCHMARK(BM_Toolkit)->MinTime(1.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunAndPrintRatio(argc, argv, "ui", "BM_Toolkit", "BM_Baseline");
}
