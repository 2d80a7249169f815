/*
 * Holds what drawn interface elements share (colour, alpha fades, hit tests) and the groups and
 * masks that act on the objects below them. Each component enters itself in the parts of its
 * object's RectTransform in Awake and leaves in OnDestroy. Walks up the parents then read those
 * parts: group alphas multiply, group flags must all be true, and mask rectangles intersect.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/content/AnimatedProperty.h"
#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Affine2 UIDrawContext::Place(const RectTransform& rect) const {
    const Rect r = rect.GetRect();
    const Matrix4 m = rect.GetTransform().LocalToWorldMatrix();
    // The corner has w = 1 and is moved by the matrix, while the two directions below have w = 0
    // and ignore its translation. With a screen height of 600, a corner at (100, 50) lands at
    // (100, 550).
    const Vector3 origin(m * Vector4(r.Min(), 0.0f, 1.0f));
    const Vector3 x(m * Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    const Vector3 y(m * Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    // Output pixels run down: directions flip their y.
    return {{x.x, -x.y}, {y.x, -y.y}, ToOutput(origin)};
}

ScreenRect UIDrawContext::ScreenBox(const RectTransform& rect) const {
    const Rect r = rect.ScreenRect();
    // The result is measured from the top edge: on a 600-pixel screen, a box at y 50 with height
    // 100 starts at 600 - 50 - 100 = 450.
    return {r.position.x, screenHeight - r.position.y - r.size.y, r.size.x, r.size.y};
}

void Graphic::Describe(FieldBuilder<Component>& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

namespace {

// Clips may fade and tint interface images and texts ("Graphic" is either).
[[maybe_unused]] const bool colorAnimated =
    (AnimatedProperties::RegisterColor<Graphic>(
         "Graphic", "color", [](const Graphic& g) { return g.color; },
         [](Graphic& g, const Color& c) { g.color = c; }),
     true);

template <class T>
void Forget(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void Graphic::Awake() {
    rect.Reset(&RectTransform::Of(GetGameObject()));
    rect->GetParts().graphics.push_back(this);
    Engine::NoteTreeChanged();  // what the canvases keep of their graphics
}

void Graphic::OnDestroy() {
    if (rect) Forget(rect->GetParts().graphics, static_cast<const Graphic*>(this));
    Engine::NoteTreeChanged();
}

void Graphic::SetAlpha(float alpha) {
    if (alpha == alpha) rendererAlpha = std::clamp(alpha, 0.0f, 1.0f);  // NaN is refused
}

void Graphic::CrossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    if (!(target == target)) return;
    target = std::clamp(target, 0.0f, 1.0f);
    // The negated test also treats a NaN duration as none. A fade still running is stopped, or it
    // would overwrite the value set here.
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
    // Fading from 1 to 0 over 0.5 seconds, 0.125 seconds in gives t = 0.25 and an alpha of 0.75.
    // The last step writes the target itself, free of rounding.
    color.a = t >= 1.0f ? fade.to : fade.from + (fade.to - fade.from) * t;
    if (t >= 1.0f) fade.running = false;
}

float Graphic::EffectiveAlpha() const {
    return color.a * rendererAlpha * CanvasGroup::AlphaAt(GetGameObject());
}

Color Graphic::DrawColor() const {
    return DrawColor(CanvasGroup::AlphaAt(GetGameObject()));
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            color.a * rendererAlpha * groupAlpha * tint.a};
}

RectTransform* Graphic::GetRectTransform() const {
    if (RectTransform* r = rect.Get()) return r;
    // Until Awake has run the cached reference is empty, so the object is searched.
    return RectTransform::Find(GetGameObject());
}

Canvas* Graphic::GetCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) {
            // The walk goes on after a match: a canvas found higher up replaces this one, so the
            // outermost enabled canvas wins.
            root = c;
        }
    }
    return root;
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !rect->ContainsScreenPoint(screenPoint)) return false;
    Rect clip;
    // The mask walk starts at the object itself, so a mask on it counts too. When no mask applies,
    // clip is not read.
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
        const RectTransform* rect = RectTransform::Find(t->GetGameObject());
        if (rect == nullptr) continue;
        for (CanvasGroup* g : rect->GetParts().groups) {
            if (!g->IsEnabled()) continue;
            f(*g);
            // The group has already been applied by now, so it cuts off its parents but not
            // itself.
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

void CanvasGroup::Awake() {
    RectTransform::Of(GetGameObject()).GetParts().groups.push_back(this);
}

void CanvasGroup::OnDestroy() {
    if (auto* rect = RectTransform::Find(GetGameObject())) {
        Forget(rect->GetParts().groups, static_cast<const CanvasGroup*>(this));
    }
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    // A group of 0.5 inside another of 0.5 gives 0.25; if the inner one ignores its parents, the
    // result is 0.5. Clamping keeps an alpha of 2 from making up for a faded group.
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

void RectMask2D::Awake() {
    RectTransform::Of(GetGameObject()).GetParts().mask = this;
}

void RectMask2D::OnDestroy() {
    // An object has one mask slot. It is cleared only while it still names this mask, so a mask
    // that took it later stays.
    if (auto* rect = RectTransform::Find(GetGameObject()); rect && rect->GetParts().mask == this) {
        rect->GetParts().mask = nullptr;
    }
}

bool RectMask2D::ClipRectAt(const GameObject& object, Rect& clip) {
    bool any = false;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        const RectTransform* rect = RectTransform::Find(t->GetGameObject());
        const RectMask2D* mask = rect ? rect->GetParts().mask : nullptr;
        if (mask == nullptr || !mask->IsEnabled()) continue;
        const Rect r = rect->ScreenRect();
        if (!any) {
            clip = r;
            any = true;
            continue;
        }
        const Vector2 lo = glm::max(clip.Min(), r.Min());
        // The outer max keeps the size from going negative. For masks spanning x 0 to 100 and 150
        // to 200, lo is 150 and hi is max(150, 100) = 150, a width of 0.
        const Vector2 hi = glm::max(lo, glm::min(clip.Max(), r.Max()));
        clip = {lo, hi - lo};
    }
    return any;
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::CanvasGroup, "CanvasGroup")
WRECKWAY_REGISTER_COMPONENT_AS(engine::RectMask2D, "RectMask2D")
