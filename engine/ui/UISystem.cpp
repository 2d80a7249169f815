#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UISystem& UISystem::Current() {
    return Engine::Current().GetSystem<UISystem>();
}

void UISystem::SetScreenSize(Vector2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    screenSize = size;
    SyncLayout();
}

void UISystem::RegisterCanvas(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) {
        canvases.push_back(&canvas);
    }
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), &canvas), canvases.end());
}

std::vector<Canvas*> UISystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases) {
        if (IsLiving(c) && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UISystem::SyncLayout() {
    for (Canvas* c : CanvasesInDrawOrder()) {
        if (auto* rect = c->GetComponent<RectTransform>()) rect->ApplyLayout();
    }
}

void UISystem::BeginFrame() {
    SyncLayout();
}

void UISystem::Render() {
    SyncLayout();
}

}  // namespace engine
