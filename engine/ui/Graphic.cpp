#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Affine2 UIDrawContext::Place(const RectTransform& rect) const {
    const Rect r = rect.GetRect();
    const Transform& t = rect.GetTransform();
    const Vector2 origin = ToOutput(t.TransformPoint(Vector3(r.Min(), 0.0f)));
    const Vector2 x = ToOutput(t.TransformPoint(Vector3(r.Min() + Vector2(1, 0), 0.0f))) - origin;
    const Vector2 y = ToOutput(t.TransformPoint(Vector3(r.Min() + Vector2(0, 1), 0.0f))) - origin;
    return {x, y, origin};
}

ScreenRect UIDrawContext::ScreenBox(const RectTransform& rect) const {
    const Rect r = rect.ScreenRect();
    return {r.position.x, screenHeight - r.position.y - r.size.y, r.size.x, r.size.y};
}

void Graphic::Describe(FieldBuilder<Component>& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    RectTransform::Of(GetGameObject());
}

void Graphic::SetAlpha(float alpha) {
    if (alpha == alpha) rendererAlpha = std::clamp(alpha, 0.0f, 1.0f);  // NaN is refused
}

void Graphic::CrossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    if (!(target == target)) return;
    target = std::clamp(target, 0.0f, 1.0f);
    if (!(duration > 0.0f) || !IsActiveAndEnabled()) {
        fade.running = false;
        color.a = target;
        return;
    }
    fade = {true, color.a, target, duration, 0.0f, ignoreTimeScale};
}

void Graphic::Update() {
    if (!fade.running) return;
    fade.elapsed += fade.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const float t = std::min(fade.elapsed / fade.duration, 1.0f);
    color.a = t >= 1.0f ? fade.to : fade.from + (fade.to - fade.from) * t;
    if (t >= 1.0f) fade.running = false;
}

float Graphic::EffectiveAlpha() const {
    return color.a * rendererAlpha * CanvasGroup::AlphaAt(GetGameObject());
}

Color Graphic::DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, EffectiveAlpha() * tint.a};
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) {
            root = c;
        }
    }
    return root;
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !rect->ContainsScreenPoint(screenPoint)) return false;
    Rect clip;
    return !RectMask2D::ClipRectAt(GetGameObject(), clip) || clip.Contains(screenPoint);
}

void CanvasGroup::Describe(FieldBuilder<Component>& f) {
    f.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Visits the enabled groups from the object upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            f(*g);
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&a](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&yes](const CanvasGroup& g) { yes = yes && g.interactable; });
    return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&yes](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
    return yes;
}

bool RectMask2D::ClipRectAt(const GameObject& object, Rect& clip) {
    bool any = false;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        auto* mask = t->GetGameObject().GetComponent<RectMask2D>();
        auto* rect = t->GetGameObject().GetComponent<RectTransform>();
        if (mask == nullptr || !mask->IsEnabled() || rect == nullptr) continue;
        const Rect r = rect->ScreenRect();
        if (!any) {
            clip = r;
            any = true;
            continue;
        }
        const Vector2 lo = glm::max(clip.Min(), r.Min());
        const Vector2 hi = glm::max(lo, glm::min(clip.Max(), r.Max()));
        clip = {lo, hi - lo};
    }
    return any;
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::CanvasGroup, "CanvasGroup")
WRECKWAY_REGISTER_COMPONENT_AS(engine::RectMask2D, "RectMask2D")
