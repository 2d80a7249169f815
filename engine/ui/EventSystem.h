#pragma once

#include <map>

#include "engine/core/EngineSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class InputSystem;

// Routes pointers to interface elements. Every frame it reads the pointers of the InputSystem
// (touches, and the mouse as pointer 0); code and tests may also report a change through
// InjectPointer.
// The element hit is the topmost raycast target under the pointer (highest canvas, then last in
// hierarchy order), and the press, click, drag, enter and exit events follow from it. A pointer
// that stays put is looked at again every frame, so elements that appear or move under it get
// their enter and exit.
class EventSystem : public EngineSystem {
public:
    static EventSystem& Current();

    // Pixels a press must travel before it becomes a drag.
    float dragThreshold = 10.0f;

    void InjectPointer(int pointerId, PointerPhase phase, Vector2 screenPosition);
    // Lets go of every pressed pointer without a click (the window lost focus).
    void CancelAll();

    // Whether the pointer is over an interface element (the mouse, or a touch that is down).
    bool IsPointerOverInterface(int pointerId = 0) const;
    bool IsAnyPointerOverInterface() const;
    // The topmost raycast target at a screen point, or none.
    GameObject* Raycast(Vector2 screenPosition) const;
    // The pointer's state, or none when it is unknown (a touch that is not down).
    const PointerEventData* GetPointer(int pointerId) const;

    void BeginFrame() override;
    // After input has reported this frame's pointers.
    int Order() const override { return 100; }

private:
    // Turns this frame's touches and mouse movement into pointer events.
    void ReadInput(const InputSystem& input);
    void Press(PointerEventData& p);
    void Release(PointerEventData& p, bool click);
    void Move(PointerEventData& p, Vector2 position, GameObject* over);
    void ProcessDrag(PointerEventData& p);
    void HandleEnterExit(PointerEventData& p, GameObject* newEnter);

    std::map<int, PointerEventData> pointers;
};

}  // namespace engine
