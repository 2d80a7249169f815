/*
 * Scrolls a content element inside a viewport by drag, inertia and spring-back, and reports when
 * the visible part changes. Bounds of both are compared in the viewport's own space, and
 * CalculateOffset turns them into the correction that brings the content back to the edge. Drag
 * events place the content directly; LateUpdate measures the drag's speed, carries the content on
 * after release and fires onValueChanged. The state saved at the end of LateUpdate serves both the
 * speed and the change test of the next frame.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// The stretch past an edge grows ever more slowly with the drag, never reaching a viewport size.
float RubberDelta(float overStretching, float viewSize) {
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(viewSize > 0.0f)) return 0.0f;
    // For a view of 100, a stretch of 100 gives (1 - 1 / 1.55) * 100, about 35.5; the sign of the
    // stretch is kept.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::Describe(FieldBuilder<Component>& f) {
    f.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (view == nullptr) return {};
    const Rect r = view->GetRect();
    return {r.Min(), r.Max()};
}

// Goes through the world corners, so the content's scale and rotation are included.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* viewRect = ViewRect();
    const RectTransform* c = content.Get();
    if (viewRect == nullptr || c == nullptr) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Starts inside out, so the first corner sets both min and max.
    Bounds b{Vector2(std::numeric_limits<float>::max()),
             Vector2(std::numeric_limits<float>::lowest())};
    for (const Vector3& corner : corners) {
        const Vector2 p(viewRect->GetTransform().InverseTransformPoint(corner));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Content smaller than the view is treated as filling it, around the content's pivot.
    const Bounds view = ViewBounds();
    const Vector2 excess = view.Size() - b.Size();
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 200, content of 120 and a pivot of 1, the excess of 80 all goes below min
        // and max stays. The padded size equals the view's, which leaves nothing to scroll.
        if (excess[axis] > 0.0f) {
            b.min[axis] -= excess[axis] * pivot[axis];
            b.max[axis] += excess[axis] * (1.0f - pivot[axis]);
        }
    }
    return b;
}

// The correction needed if the content were first moved by delta. For a view from 0 to 100,
// content from 10 to 310 gives -10, and content from -250 to 50 gives 50. Padded content is at
// least as large as the view, so it can't leave a gap on both sides. Gaps up to 0.001 pass as
// rounding, and a switched-off axis gives 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0.0f);
    if (movementType == MovementType::unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        b.min[axis] += delta[axis];
        b.max[axis] += delta[axis];
        const float minOffset = view.min[axis] - b.min[axis];
        const float maxOffset = view.max[axis] - b.max[axis];
        if (minOffset < -0.001f) {
            offset[axis] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const Vector2 current = c->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // Setting the position lays out the content's whole subtree, so an unchanged one is skipped.
    if (position != current) c->SetAnchoredPosition(position);
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    Vector2 n(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = b.Size()[axis] - view.Size()[axis];
        if (hidden <= 0.0f) {
            n[axis] = view.min[axis] > b.min[axis] + 0.001f ? 1.0f : 0.0f;
        } else {
            // 0 shows the left or bottom end, 1 the right or top. A view from 0 to 100 over
            // content from -50 to 250 hides 200 and gives 50 / 200 = 0.25. The result isn't
            // clamped, so stretching past an edge goes outside 0 to 1.
            n[axis] = (view.min[axis] - b.min[axis]) / hidden;
        }
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedAxis(value.x, 0);
    SetNormalizedAxis(value.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    // The self-comparison is false only for NaN, which would otherwise end up in the content's
    // position.
    if (c == nullptr || !(value == value)) return;
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    const float hidden = b.Size()[axis] - view.Size()[axis];
    // The inverse of NormalizedPosition: 0.25 with 200 hidden and a view starting at 0 puts the
    // content's min at -50.
    const float wantedMin = view.min[axis] - value * hidden;
    const float move = wantedMin - b.min[axis];
    if (std::fabs(move) <= 0.001f) return;
    Vector2 p = c->AnchoredPosition();
    p[axis] += move;
    // Bypasses SetContentAnchoredPosition, so code can place the content even on an axis the user
    // can't scroll.
    c->SetAnchoredPosition(p);
    velocity[axis] = 0.0f;
}

void ScrollRect::OnEnable() {
    // Makes the first LateUpdate after enabling record the state without reporting a change.
    hasPrevious = false;
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = Vector2(0.0f);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops gliding content when the drag is first offered, before the pointer has passed the
    // threshold.
    velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const RectTransform* view = ViewRect();
    // If this returns, dragging stays false and the later drag and end events are ignored too.
    if (!IsActiveAndEnabled() || view == nullptr || !content) return;
    // From where the press began, so the content stays under the finger past the drag threshold.
    pointerStartLocal = view->ScreenToLocalPoint(eventData.pressPosition);
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
    onBeginDrag.Invoke(eventData);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* view = ViewRect();
    if (!dragging || view == nullptr || !content) return;
    const Vector2 pointerDelta = view->ScreenToLocalPoint(eventData.position) - pointerStartLocal;
    // Measured from the start of the drag and not added up per event, so corrections at the edge
    // don't build up and the content follows when the pointer comes back.
    Vector2 position = contentStartPosition + pointerDelta;
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::elastic) {
        const Vector2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis) {
            // The offset above has put the content on the edge; this gives back a damped part of
            // the stretch. In a view of 100, dragging 100 past the edge leaves the content about
            // 35.5 past it.
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
        }
    }
    SetContentAnchoredPosition(position);
    onDrag.Invoke(eventData);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (!dragging) return;
    // The velocity is kept, so LateUpdate can carry the content on from the speed of the drag.
    dragging = false;
    onEndDrag.Invoke(eventData);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    // Real time, so scrolling goes on whatever the time scale is.
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (!dragging && dt > 0.0f && (offset != Vector2(0.0f) || velocity != Vector2(0.0f))) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::elastic && offset[axis] != 0.0f) {
                float speed = velocity[axis];
                // Springs back onto the edge in about `elasticity` seconds.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis],
                                                   speed, std::max(elasticity, 0.0001f), dt);
                velocity[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, and the power makes it
                // independent of the frame rate: at 0.25, half a second leaves 0.5 and a whole one
                // 0.25.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::clamped) {
            // Corrects the new position before it is written, so clamped content isn't shown past
            // an edge.
            position += CalculateOffset(position - c->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0.0f) {
        const Vector2 newVelocity = (c->AnchoredPosition() - prevPosition) / dt;
        // Smooths out jitter between frames: a frame of 0.02 seconds takes in 20 percent of the
        // new speed, and one of 0.1 or longer takes all of it.
        velocity = glm::mix(velocity, newVelocity, std::min(dt * 10.0f, 1.0f));
    }
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    if (!hasPrevious || view != prevViewBounds || b != prevContentBounds ||
        c->AnchoredPosition() != prevPosition) {
        if (hasPrevious) onValueChanged.Invoke(NormalizedPosition());
        // Comes after the event, so a move made by a listener is recorded as seen and doesn't fire
        // the event again next frame.
        UpdatePrevious();
    }
}

void ScrollRect::UpdatePrevious() {
    prevPosition = content ? content->AnchoredPosition() : Vector2(0.0f);
    prevViewBounds = ViewBounds();
    prevContentBounds = ContentBounds();
    hasPrevious = true;
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::ScrollRect, "ScrollRect")
