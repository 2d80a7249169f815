/*
 * Turns a canvas on an object into a registered interface root, works out its scale against the
 * screen and keeps its graphics in draw order. Awake stores the interface service and the scaler,
 * and OnEnable uses that stored service, so Awake has to run first. Size and safe margins are
 * screen values divided by the scale factor, which the scaler computes anew on each call. The
 * graphics list is a cache, rebuilt on demand once the engine's change counters have moved.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::Describe(FieldBuilder<Component>& f) {
    f.Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() {
    system = &UISystem::Current();
    RectTransform::Of(GetGameObject()).GetParts().canvas = this;
    // Together with CanvasScaler::Awake this links the two components whichever of them wakes
    // first.
    if (scaler == nullptr) scaler = GetComponent<CanvasScaler>();
}

void Canvas::OnEnable() {
    system->RegisterCanvas(*this);
    EventSystem::Current();  // pointers reach the interface once there is one
    if (IsRootCanvas()) RectTransform::Of(GetGameObject()).ApplyLayout();
}

void Canvas::OnDisable() {
    // Looks the service up again instead of using the stored pointer, and does nothing when the
    // engine no longer has one.
    if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->UnregisterCanvas(*this);
}

void Canvas::OnDestroy() {
    if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->UnregisterCanvas(*this);
    if (auto* rect = RectTransform::Find(GetGameObject());
        rect && rect->GetParts().canvas == this) {
        rect->GetParts().canvas = nullptr;
    }
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    // The search starts at the parent, since one from this object would find this canvas itself.
    return parent == nullptr || parent->GetGameObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        // Each canvas met further up replaces the last, so the outermost one is returned.
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

float Canvas::ScaleFactor() const {
    if (scaler == nullptr || !scaler->IsEnabled() || system == nullptr) return 1.0f;
    return scaler->ComputeScale(system->ScreenSize());
}

Vector2 Canvas::Size() const {
    const Vector2 screen = system ? system->ScreenSize() : UISystem::Current().ScreenSize();
    return screen / ScaleFactor();
}

std::pair<Vector2, Vector2> Canvas::SafeMargins() const {
    const SafeInsets safe = system ? system->SafeArea() : UISystem::Current().SafeArea();
    const float scale = ScaleFactor();
    return {Vector2(safe.left, safe.bottom) / scale, Vector2(safe.right, safe.top) / scale};
}

namespace {
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree. An object's own graphics go in before its
    // children's, which puts children on top.
    if (!object.ActiveSelf()) return;
    if (const RectTransform* rect = RectTransform::Find(object)) {
        const auto& graphics = rect->GetParts().graphics;
        out.insert(out.end(), graphics.begin(), graphics.end());
    }
    for (const Transform* child : object.GetTransform().Children()) {
        CollectGraphics(child->GetGameObject(), out);
    }
}
}  // namespace

const std::vector<Graphic*>& Canvas::GraphicsInDrawOrder() const {
    // Both counters must match the values stored at the last rebuild; `made` covers the first
    // call, when there is nothing to compare.
    if (kept.made && kept.treeChanges == Engine::TreeChanges() &&
        kept.activationChanges == Engine::ActivationChanges()) {
        return kept.graphics;
    }
    kept.graphics.clear();
    // CollectGraphics tests only each object's own flag, so inactive ancestors of the canvas are
    // ruled out here.
    if (GetGameObject().ActiveInHierarchy()) CollectGraphics(GetGameObject(), kept.graphics);
    kept.made = true;
    kept.treeChanges = Engine::TreeChanges();
    kept.activationChanges = Engine::ActivationChanges();
    return kept.graphics;
}

void CanvasScaler::Awake() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->scaler = this;
}

void CanvasScaler::OnDestroy() {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->scaler == this) {
        canvas->scaler = nullptr;
    }
}

void CanvasScaler::Describe(FieldBuilder<Component>& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ComputeScale(Vector2 screen) const {
    float scale = 1.0f;
    if (uiScaleMode == CanvasScaleMode::constant_pixel_size) {
        scale = scaleFactor;
    } else if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
        const Vector2 ratio = screen / referenceResolution;
        switch (screenMatchMode) {
            case ScreenMatchMode::match_width_or_height: {
                const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                // Ratios 2 and 0.5 with match 0.5 give 2^(0.5 - 0.5) = 1, where a plain average
                // would give 1.25.
                scale = std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
                break;
            }
            case ScreenMatchMode::expand:
                // For a 1920x720 screen and a 1280x720 reference, the smaller ratio 1 makes the
                // canvas 1920x720, never less than the reference.
                scale = std::min(ratio.x, ratio.y);
                break;
            case ScreenMatchMode::shrink:
                // The same screen takes 1.5 here, so the canvas is 1280x480 and may fall short of
                // the reference on one axis.
                scale = std::max(ratio.x, ratio.y);
                break;
        }
    }
    // A zero-sized screen or a scaleFactor of 0 ends up as 1, because Size and SafeMargins divide
    // by this result.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Canvas, "Canvas")
WRECKWAY_REGISTER_COMPONENT_AS(engine::CanvasScaler, "CanvasScaler")
