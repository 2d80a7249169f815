/*
 * Makes a scroll view come to rest at evenly spaced positions between 0 and 1. Start builds the
 * list of stops and subscribes to the view's drag events. The end of a drag picks the nearest stop
 * for each enabled axis and raises that axis's flag, and Update then moves the view a little each
 * frame until the flag drops. Dragging clears both flags, so the settle does not pull against the
 * pointer.
 */
#include "game/ui/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace game {

void ScrollRectSnap::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("screens", &ScrollRectSnap::screens)
        .Field("snapInH", &ScrollRectSnap::snapInH)
        .Field("snapInV", &ScrollRectSnap::snapInV);
}

void ScrollRectSnap::Start() {
    scroll.Reset(GetGameObject().GetComponent<engine::ScrollRect>());
    if (!scroll) {
        engine::Log::Errorf("{}: ScrollRectSnap needs a scroll view on its object",
                            GetGameObject().GetName());
        return;
    }
    scroll->inertia = false;
    // At least two stops are needed because screens - 1 is the divisor below. Four screens give a
    // step of 1/3 and stops at 0, 1/3, 2/3 and 1.
    if (screens < 2) {
        engine::Log::Warningf("{}: ScrollRectSnap screens {} is below 2; using 2",
                              GetGameObject().GetName(), screens);
        screens = 2;
    }
    stepSize = 1.0f / static_cast<float>(screens - 1);
    points.clear();
    for (int i = 0; i < screens; ++i)
        points.push_back(static_cast<float>(i) * stepSize);
    // The listeners belong to the view and may outlive this component, so they hold a reference
    // and test it on each event.
    engine::Ref<ScrollRectSnap> self(this);
    scroll->onDrag.AddListener([self](engine::PointerEventData&) {
        if (self) self->OnDrag();
    });
    scroll->onEndDrag.AddListener([self](engine::PointerEventData&) {
        if (self) self->DragEnd();
    });
}

void ScrollRectSnap::OnDrag() {
    LerpH = false;
    LerpV = false;
}

void ScrollRectSnap::DragEnd() {
    if (!scroll) return;
    if (scroll->horizontal && snapInH) {
        // Indexing needs no check for an empty list: scroll is set only in Start, which goes on to
        // fill points with at least two stops. With stops 0, 0.5 and 1, a position of 0.7 settles
        // on 0.5.
        targetH = points[static_cast<size_t>(
            FindNearest(scroll->HorizontalNormalizedPosition(), points))];
        LerpH = true;
    }
    if (scroll->vertical && snapInV) {
        targetV =
            points[static_cast<size_t>(FindNearest(scroll->VerticalNormalizedPosition(), points))];
        LerpV = true;
    }
}

void ScrollRectSnap::Update() {
    if (!scroll) return;
    // The share of the remaining distance covered this frame, so the view slows as it nears the
    // stop. An elasticity of 0.1 and a frame of 0.02 seconds give 0.02, or 2 percent of what is
    // left.
    const float k = scroll->elasticity * 10.0f * engine::Time::DeltaTime();
    // A settle also ends when a step no longer moves the view: the view keeps its content on
    // whole steps of its own, so the last fraction of a pixel may never be closed.
    if (LerpH) {
        const float before = scroll->HorizontalNormalizedPosition();
        scroll->SetHorizontalNormalizedPosition(engine::Mathf::Lerp(before, targetH, k));
        const float after = scroll->HorizontalNormalizedPosition();
        if (engine::Mathf::Approximately(after, targetH) || after == before) LerpH = false;
    }
    if (LerpV) {
        const float before = scroll->VerticalNormalizedPosition();
        scroll->SetVerticalNormalizedPosition(engine::Mathf::Lerp(before, targetV, k));
        const float after = scroll->VerticalNormalizedPosition();
        if (engine::Mathf::Approximately(after, targetV) || after == before) LerpV = false;
    }
}

int ScrollRectSnap::FindNearest(float f, const std::vector<float>& array) {
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(array.size()); ++i) {
        if (std::abs(array[static_cast<size_t>(i)] - f) <
            std::abs(array[static_cast<size_t>(nearest)] - f)) {
            nearest = i;
        }
    }
    return nearest;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ScrollRectSnap, "ScrollRectSnap")
