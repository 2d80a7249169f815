/*
 * Turns anchors, pivot, offset and size into local positions on the Transform, and answers
 * geometry questions from the same fields. Setters store a value and call ApplyLayout, which lays
 * out the element's subtree by recursion; on a root canvas it instead places the canvas from the
 * screen and runs a flat, kept list of steps over the elements below. Both ways end in ApplyOne,
 * which first takes in edits made on the Transform, then writes the new position and hands its
 * rectangle on to the children. Parents therefore have to be laid out before their children.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine {

void RectTransform::Describe(FieldBuilder<Component>& f) {
    // Every layout field counts its writes, so a kept layout knows it must be made again.
    const auto layoutField = [&f](const char* name, Vector2 RectTransform::*member) {
        f.Property<RectTransform, Vector2>(
            name, [member](const RectTransform& r) { return r.*member; },
            [member](RectTransform& r, const Vector2& v) {
                // Writes the member directly without laying anything out; the raised counter makes
                // LayoutPlan::Covers fail, so the next ApplyLayout of a root canvas does a full
                // pass.
                r.*member = v;
                ++fieldWrites;
            });
    };
    layoutField("anchorMin", &RectTransform::anchorMin);
    layoutField("anchorMax", &RectTransform::anchorMax);
    layoutField("pivot", &RectTransform::pivot);
    // Read through AnchoredPosition, which takes in a position set on the transform by code.
    f.Property<RectTransform, Vector2>(
        "anchoredPosition", [](const RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, const Vector2& v) {
            r.anchoredPosition = v;
            ++fieldWrites;
        });
    layoutField("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = Find(object)) return *r;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    GetGameObject().MarkInterfaceElement();
}

RectTransform* RectTransform::Find(const GameObject& object) {
    // Nothing derives from RectTransform, so the exact type is enough; the Transform, always
    // there, is skipped without comparing types.
    const Component* transform = &object.GetTransform();
    for (const auto& c : object.Components()) {
        if (c.get() == transform) continue;
        if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

Vector2 RectTransform::AnchoredPosition() const {
    AbsorbTransformEdit();
    return anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax = v;
    ApplyLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
    ApplyLayout();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot = v;
    ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Settles a pending Transform edit first. Otherwise ApplyOne would find it after the
    // assignment and add it on top of v.
    AbsorbTransformEdit();
    anchoredPosition = v;
    ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta = v;
    ApplyLayout();
}
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // Any other axis is ignored, as it would index past the two vector components.
    if (axis < 0 || axis > 1) return;
    const Rect parent = ParentRect();
    // Solves the size formula of GetRect for sizeDelta. With a parent 200 wide, anchors 0.25 to
    // 0.75 and a wanted size of 150, the anchors span 100 and sizeDelta becomes 50.
    sizeDelta[axis] = size - parent.size[axis] * (anchorMax[axis] - anchorMin[axis]);
    ApplyLayout();
}
void RectTransform::Stretch() {
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    sizeDelta = Vector2(0.0f);
    anchoredPosition = Vector2(0.0f);
    // Drops the baseline, so a Transform edit not yet taken in is discarded instead of being added
    // to the zero offset.
    hasApplied = false;
    ApplyLayout();
}

RectTransform* RectTransform::ParentRectTransform() const {
    Transform* parent = GetTransform().Parent();
    return parent ? Find(parent->GetGameObject()) : nullptr;
}

// Needs parts.canvas to be set; both callers check it first. A size of 800x600 with margins low
// (0, 20) and high (0, 30) gives the corner (-400, -280) and the size 800x550. Margins larger than
// the canvas give a size of zero, not a negative one.
Rect RectTransform::RootCanvasRect() const {
    const Vector2 size = parts.canvas->Size();
    // The screen less its safe area's margins.
    const auto [low, high] = parts.canvas->SafeMargins();
    return {-size * 0.5f + low, glm::max(size - low - high, Vector2(0.0f))};
}

// Looks only at the direct parent, so an element below a plain object gets the empty rectangle,
// just as in the layout walk.
Rect RectTransform::ParentRect() const {
    RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

// Works from the fields up through the parents and never reads the Transform, so the result is
// current even before a layout pass. The corner is -pivot * size, which puts the pivot at the
// origin: pivot (0.5, 1) and size 100x40 start at (-50, -40).
Rect RectTransform::GetRect() const {
    if (parts.canvas != nullptr && parts.canvas->IsRootCanvas()) {
        return RootCanvasRect();
    }
    const Rect parent = ParentRect();
    const Vector2 size = parent.size * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot * size, size};
}

Vector2 RectTransform::LayoutLocalPosition(const Rect& parentRect) const {
    // The anchors' reference point: where the pivot would sit with no offset.
    const Vector2 anchorPivot = anchorMin + (anchorMax - anchorMin) * pivot;
    // For a 200x100 parent with a central pivot, the corner is (-100, -50). Anchors and pivot all
    // at (1, 1) add (200, 100), and an offset of (-10, -10) leaves the local position (90, 40).
    return parentRect.position + anchorPivot * parentRect.size + anchoredPosition;
}

void RectTransform::AbsorbTransformEdit() const {
    // Before the first layout there is no written position to compare with, so the Transform's
    // initial position is not mistaken for an edit.
    if (!hasApplied) return;
    const Vector3 local = GetTransform().LocalPosition();
    const Vector2 moved = Vector2(local.x, local.y) - appliedLocal;
    if (moved.x != 0.0f || moved.y != 0.0f) {
        // If the layout wrote x = 10 and a tween left x = 25, the offset grows by 15. Moving the
        // baseline along keeps a second call from adding the same 15 again.
        anchoredPosition += moved;
        appliedLocal = Vector2(local.x, local.y);
    }
}

namespace {
// Lays out the elements below an object; a plain object between elements gives its children an
// empty rectangle at its origin.
void ApplyChildren(const Transform& parent, const Rect& rect) {
    for (Transform* child : parent.Children()) {
        if (auto* r = RectTransform::Find(child->GetGameObject())) {
            r->ApplyTree(rect);
        } else {
            // Anchors span nothing in an empty rectangle, so elements below take their size from
            // sizeDelta alone.
            ApplyChildren(*child, Rect{});
        }
    }
}
}  // namespace

void RectTransform::ApplyLayout() {
    if (Canvas* canvas = parts.canvas; canvas != nullptr && canvas->IsRootCanvas()) {
        // A root canvas covers the screen: its centre at the screen's centre, one unit scaled to
        // the scale factor in pixels.
        Transform& t = GetTransform();
        const Vector2 screen = canvas->System().ScreenSize();
        const float scale = canvas->ScaleFactor();
        const Rect rect = RootCanvasRect();
        if (plan && plan->Covers(t, screen, scale, rect)) return;
        t.SetPosition(Vector3(screen * 0.5f, 0.0f));
        t.SetRotation(IdentityRotation());
        t.SetLocalScale(Vector3(scale, scale, 1.0f));
        ApplyPlanned(rect);
        // Comes last because ApplyPlanned creates the plan on first use, and because Record must
        // read the root's local values after the writes above.
        plan->Record(t, screen, scale, rect);
        return;
    }
    ApplyTree(ParentRect());
}

void RectTransform::ApplyTree(const Rect& parentRect) {
    ApplyChildren(GetTransform(), ApplyOne(parentRect));
}

Rect RectTransform::ApplyOne(const Rect& parentRect) {
    // Must run before SetLocalPosition below, which would overwrite an outside edit and lose it.
    AbsorbTransformEdit();
    Transform& t = GetTransform();
    const Vector2 local = LayoutLocalPosition(parentRect);
    // Only x and y belong to the layout; z keeps its value.
    t.SetLocalPosition(Vector3(local, t.LocalPosition().z));
    appliedLocal = local;
    hasApplied = true;
    const Vector2 size = parentRect.size * (anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot * size, size};
}

// The same walk as ApplyChildren, written down as steps.
void RectTransform::PlanChildren(const Transform& parent, int within,
                                 std::vector<LayoutStep>& out) {
    for (Transform* child : parent.Children()) {
        if (auto* r = RectTransform::Find(child->GetGameObject())) {
            out.push_back({r, within});
            // After the push the new step has index size - 1, and its rectangle is in slot index +
            // 2, hence size + 1. The first step's children get slot 2.
            PlanChildren(*child, static_cast<int>(out.size()) + 1, out);
        } else {
            PlanChildren(*child, 0, out);
        }
    }
}

// The elements' positions follow from the tree's shape, their layout fields and the screen alone:
// a position written by other code is what the next pass would give back, and the setters lay
// out their element's subtree at once. Only those inputs are compared.
bool RectTransform::LayoutPlan::Covers(const Transform& root, Vector2 screen, float scale,
                                       const Rect& rect) const {
    return made && treeChanges == Engine::TreeChanges() &&
           fieldWrites == RectTransform::fieldWrites && screen == laidScreen &&
           scale == laidScale && rect == laidRect && root.LocalPosition() == rootPosition &&
           root.LocalRotation() == rootRotation && root.LocalScale() == rootScale;
}

void RectTransform::LayoutPlan::Record(const Transform& root, Vector2 screen, float scale,
                                       const Rect& rect) {
    laidScreen = screen;
    laidScale = scale;
    laidRect = rect;
    rootPosition = root.LocalPosition();
    rootRotation = root.LocalRotation();
    rootScale = root.LocalScale();
}

void RectTransform::ApplyPlanned(const Rect& rootRect) {
    if (!plan) plan = std::make_unique<LayoutPlan>();
    LayoutPlan& p = *plan;
    // Steps hold raw pointers in tree order, so they are collected again once the tree counter
    // differs. A changed field or screen size alone reuses them.
    if (!p.made || p.treeChanges != Engine::TreeChanges()) {
        p.steps.clear();
        PlanChildren(GetTransform(), 1, p.steps);
        p.rects.resize(p.steps.size() + 2);
        p.treeChanges = Engine::TreeChanges();
        p.made = true;
    }
    p.rects[0] = Rect{};
    p.rects[1] = rootRect;
    p.fieldWrites = fieldWrites;
    for (size_t i = 0; i < p.steps.size(); ++i) {
        const LayoutStep& step = p.steps[i];
        // Tree order guarantees that the slot a step reads was filled earlier in this loop or is
        // one of the two fixed ones.
        p.rects[i + 2] = step.rect->ApplyOne(p.rects[static_cast<size_t>(step.within)]);
    }
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint(Vector3(r.Min().x, r.Min().y, 0.0f));
    corners[1] = t.TransformPoint(Vector3(r.Min().x, r.Max().y, 0.0f));
    corners[2] = t.TransformPoint(Vector3(r.Max().x, r.Max().y, 0.0f));
    corners[3] = t.TransformPoint(Vector3(r.Max().x, r.Min().y, 0.0f));
}

Rect RectTransform::ScreenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Starts from a real corner, as starting from zero would stretch the bounds to the screen's
    // origin. A rotated element gets the upright box around it.
    Vector2 lo(c[0]), hi(c[0]);
    for (const Vector3& p : c) {
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return {lo, hi - lo};
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
    return Vector2(GetTransform().InverseTransformPoint(Vector3(screenPoint, 0.0f)));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    // Testing in local space respects rotation and scale, unlike a test against ScreenRect. Points
    // exactly on an edge count as inside.
    return GetRect().Contains(ScreenToLocalPoint(screenPoint));
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::RectTransform, "RectTransform")
