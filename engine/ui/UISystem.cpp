/*
 * Lays out the registered canvases against the screen size and draws their object trees into a
 * draw list. BeginFrame takes over the renderer's size and writes the layout, Render writes it
 * again to catch changes made since, and the screen pass added with the first canvas calls Draw.
 * Layout and drawing both go through CanvasesInDrawOrder, so they see the same filtered and sorted
 * roots. Canvases are held as plain pointers, so one must be unregistered before it is destroyed.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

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
    // Negated comparisons refuse NaN as well; the last good size then stays.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    screenSize = size;
    SyncLayout();
}

void UISystem::SetSafeArea(SafeInsets insets) {
    for (float* side : {&insets.left, &insets.right, &insets.top, &insets.bottom}) {
        if (!std::isfinite(*side) || *side < 0.0f) *side = 0.0f;
    }
    safeArea = insets;
    SyncLayout();
}

void UISystem::RegisterCanvas(Canvas& canvas) {
    // Zero means the pass is not added yet; later canvases share it.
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
    // Stable, so equal orders keep registration order: A, B, C with orders 1, 0, 1 draw as B, A,
    // C.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UISystem::SyncLayout() {
    for (Canvas* c : CanvasesInDrawOrder()) {
        if (auto* rect = RectTransform::Find(c->GetGameObject())) rect->ApplyLayout();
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
    for (Canvas* c : CanvasesInDrawOrder()) {
        DrawTree(c->GetGameObject(), list, {screenSize.y, 1.0f});
    }
}

// The context is a copy, so a group's alpha reaches the subtree but not the siblings.
void UISystem::DrawTree(GameObject& object, DrawList& list, UIDrawContext context) {
    if (!object.ActiveSelf()) return;
    const RectTransform* rect = RectTransform::Find(object);
    bool clips = false;
    if (rect != nullptr) {
        const RectTransform::Parts& parts = rect->GetParts();
        for (const CanvasGroup* g : parts.groups) {
            if (!g->IsEnabled()) continue;
            const float a = std::clamp(g->alpha, 0.0f, 1.0f);
            // Alpha 0.5 under a parent at 0.5 gives 0.25, or 0.5 when the group ignores its
            // parents.
            context.groupAlpha = g->ignoreParentGroups ? a : context.groupAlpha * a;
        }
        if (parts.mask != nullptr && parts.mask->IsEnabled()) {
            const Rect r = rect->ScreenRect();
            // Rects measure y from the bottom, clips from the top: at screen height 720, y 100
            // with height 50 becomes 570.
            list.PushClip(
                {r.position.x, context.screenHeight - r.position.y - r.size.y, r.size.x, r.size.y});
            clips = true;
        }
        for (const Graphic* g : parts.graphics) {
            if (g->IsEnabled()) g->Draw(list, context);
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        DrawTree(child->GetGameObject(), list, context);
    }
    if (clips) list.PopClip();
}

}  // namespace engine
