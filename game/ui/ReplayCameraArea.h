#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// The replay screen's view, behind its controls: a drag pans the free camera with the finger,
// the mouse wheel or a pinch of two fingers zooms it about the point between them, and a double
// tap gives the view back to the game's follow camera.
class ReplayCameraArea : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerClickHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler {
public:
    // Zoom per notch of the wheel.
    float wheelZoom = 1.15f;
    // Two taps within this many seconds and pixels of each other are a double tap.
    float doubleTapTime = 0.4f;
    float doubleTapDistance = 40.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    float lastTapAt = -1.0f;
    engine::Vector2 lastTapPosition{0.0f};
    float pinchDistance = 0.0f;  // between the two fingers last frame; 0: no pinch
};

}  // namespace game
