#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Types.h"

namespace engine {

// One pointer as the event system tracks it: the mouse is pointer 0, every touch has its own id.
// Positions are screen pixels, y-up from the lower-left corner.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    // The topmost element under the pointer now.
    Ref<GameObject> pointerCurrentRaycast;
    // The element that received the last enter, and every object entered (it and its ancestors).
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The object that took the press (its down handler, or its click handler), the element hit at
    // the press, and the object that takes the drag.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag starts only after the pointer moved past the threshold, unless a handler clears it
    // when the drag is first offered (a slider follows the pointer at once).
    bool useDragThreshold = true;

    GameObject* CurrentRaycastObject() const { return pointerCurrentRaycast.Get(); }
};

// Interfaces an interface behaviour implements to receive pointer events. An event goes to the
// first object, from the element hit upwards, with an enabled behaviour implementing its handler;
// enter and exit go to each object the pointer enters or leaves.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
