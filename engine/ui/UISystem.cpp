#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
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
    if (screenPass == 0) {
        screenPass = Renderer::Current().AddScreenPass(
            [this](DrawList& list) { Draw(list, Renderer::Current().ScreenSize()); });
    }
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
    // The interface covers the output, whatever size the window has now.
    if (auto* renderer = Engine::Current().FindSystem<Renderer>()) {
        const Vector2 output = renderer->ScreenSize();
        if (output != screenSize) SetScreenSize(output);
    }
    SyncLayout();
}

void UISystem::Render() {
    SyncLayout();
}

void UISystem::Draw(DrawList& list, Vector2 outputSize) {
    // A screenshot may draw at another size than the window.
    if (outputSize != screenSize) SetScreenSize(outputSize);
    for (Canvas* c : CanvasesInDrawOrder())
        DrawTree(c->GetGameObject(), list, screenSize.y);
}

void UISystem::DrawTree(GameObject& object, DrawList& list, float screenHeight) {
    if (!object.ActiveSelf()) return;
    const auto* mask = object.GetComponent<RectMask2D>();
    const auto* maskRect = object.GetComponent<RectTransform>();
    const bool clips = mask != nullptr && mask->IsEnabled() && maskRect != nullptr;
    if (clips) {
        const Rect r = maskRect->ScreenRect();
        list.PushClip({r.position.x, screenHeight - r.position.y - r.size.y, r.size.x, r.size.y});
    }
    const UIDrawContext context{screenHeight};
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->IsEnabled()) g->Draw(list, context);
    }
    for (Transform* child : object.GetTransform().Children()) {
        DrawTree(child->GetGameObject(), list, screenHeight);
    }
    if (clips) list.PopClip();
}

}  // namespace engine
