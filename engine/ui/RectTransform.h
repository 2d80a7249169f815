#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect {
    Vector2 position{0.0f};
    Vector2 size{0.0f};

    Vector2 Min() const { return position; }
    Vector2 Max() const { return position + size; }
    Vector2 Center() const { return position + size * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x &&
               p.y <= position.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The layout of an interface element inside its parent's rectangle. The anchors are fractions of
// the parent rectangle (min and max corner); the element's size is the anchors' span plus
// sizeDelta, and its pivot sits at anchoredPosition from the anchors' reference point. The object's
// Transform stays its transform: the layout writes the Transform's local x and y (relative to the
// parent's pivot), so Transform::Position() of an element is its pivot in screen pixels. A local
// position written by other code (a tween, a script) is taken back into anchoredPosition the next
// time the layout runs.
//
// Interface space is y-up with the origin at the lower-left corner of the screen, in pixels.
class RectTransform final : public Behaviour {
public:
    static void Describe(FieldBuilder<Component>& f);

    // The element's RectTransform, added when the object has none.
    static RectTransform& Of(GameObject& object);
    // The object's RectTransform or none, without the cost of a general component search.
    static RectTransform* Find(const GameObject& object);

    // Marks its object an interface element, which runs while the game clock is held.
    void Awake() override;

    // The interface parts on the element's object. They register here themselves when they wake
    // and leave when destroyed, so layout, drawing and pointer passes need no component searches.
    struct Parts {
        Canvas* canvas = nullptr;
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
        RectMask2D* mask = nullptr;
    };
    Parts& GetParts() { return parts; }
    const Parts& GetParts() const { return parts; }

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets sizeDelta so the element has this size along an axis (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch();

    // The rectangle in the element's own space (the pivot at the origin), in canvas units.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().size; }
    // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The screen-space bounds of the corners.
    Rect ScreenRect() const;
    // A screen point in the element's own space.
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The nearest ancestor's rectangle (in that ancestor's space), or an empty one at the origin.
    RectTransform* ParentRectTransform() const;

    // Writes this element's and its descendants' local positions from the layout.
    void ApplyLayout();
    // The layout pass below a known parent rectangle.
    void ApplyTree(const Rect& parentRect);

private:
    friend class Canvas;
    friend class UISystem;
    Rect ParentRect() const;
    Vector2 LayoutLocalPosition(const Rect& parentRect) const;
    void AbsorbTransformEdit() const;
    Rect RootCanvasRect() const;
    // Lays out this element alone; returns the rectangle its children are laid out in.
    Rect ApplyOne(const Rect& parentRect);
    void ApplyPlanned(const Rect& rootRect);

    // A root canvas's elements in tree order, each with the rectangle it is laid out in (0: the
    // empty one below a plain object, 1: the canvas's, i + 2: that of step i). Made again when an
    // object tree changes shape, so the layout of every frame searches no components; with what
    // the last pass was made from, so a pass that would change nothing is left out.
    struct LayoutStep {
        RectTransform* rect;
        int within;
    };
    struct LayoutPlan {
        bool made = false;
        std::uint64_t treeChanges = 0;
        std::uint64_t fieldWrites = 0;
        std::vector<LayoutStep> steps;
        std::vector<Rect> rects;
        Vector2 laidScreen{0.0f};
        float laidScale = 0.0f;
        Rect laidRect;
        Vector3 rootPosition{0.0f};
        Quaternion rootRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 rootScale{1.0f};
        bool Covers(const Transform& root, Vector2 screen, float scale, const Rect& rect) const;
        void Record(const Transform& root, Vector2 screen, float scale, const Rect& rect);
    };
    // Layout fields written without their setters (content, clones, animation), in every engine.
    static inline std::uint64_t fieldWrites = 0;
    static void PlanChildren(const Transform& parent, int within, std::vector<LayoutStep>& out);

    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    mutable Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f};

    // The local x, y the layout wrote last, to notice edits made through the Transform.
    mutable Vector2 appliedLocal{0.0f};
    mutable bool hasApplied = false;
    Parts parts;
    std::unique_ptr<LayoutPlan> plan;  // on root canvases
};

}  // namespace engine
