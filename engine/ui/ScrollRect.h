#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// How far the content may go past the viewport's edges.
enum class MovementType { unrestricted, elastic, clamped };

// A viewport onto a larger content rectangle that the player drags. Released, the content keeps
// its velocity (inertia, slowing by decelerationRate per second) and, when elastic, springs back
// inside the edges over about `elasticity` seconds. The normalized position runs 0..1 per axis
// (0 = the content's left or bottom edge at the viewport's). Scrolling runs in real time.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static void Describe(FieldBuilder<Component>& f);

    Ref<RectTransform> content;
    // The visible area; the scroll view's own rectangle when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    // Runs with the normalized position whenever the content moved.
    UIEvent<Vector2> onValueChanged;
    UIEvent<PointerEventData&> onBeginDrag;
    UIEvent<PointerEventData&> onDrag;
    UIEvent<PointerEventData&> onEndDrag;

    // Canvas units per second.
    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 v) { velocity = v; }
    void StopMovement() { velocity = Vector2(0.0f); }
    bool IsDragging() const { return dragging; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    struct Bounds {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
        Vector2 Size() const { return max - min; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    RectTransform* ViewRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content, moved by delta, would have to move back to sit inside the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);
    void UpdatePrevious();

    Vector2 velocity{0.0f};
    bool dragging = false;
    Vector2 pointerStartLocal{0.0f};
    Vector2 contentStartPosition{0.0f};
    Vector2 prevPosition{0.0f};
    Bounds prevContentBounds;
    Bounds prevViewBounds;
    bool hasPrevious = false;
};

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::MovementType, {"unrestricted", engine::MovementType::unrestricted},
                    {"elastic", engine::MovementType::elastic},
                    {"clamped", engine::MovementType::clamped});
