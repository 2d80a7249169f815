#pragma once

#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Types.h"

namespace engine {

enum class TouchPhase { began, moved, stationary, ended, canceled };

// A pointer that is down (or went up this frame). On phones each finger is one; on a desktop the
// primary mouse button drives pointer 0.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::began;
};

// Input as game code polls it from its per-frame hooks. Everything reads the state the input
// system collected at the start of the frame, so every behaviour sees the same input in a frame.
// Positions are screen pixels, origin at the bottom-left, y up.
class Input {
public:
    // Held now; went down this frame; went up this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name ("space", "escape", "a", ...); an unknown name logs an error and reads as false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool AnyKey();
    static bool AnyKeyDown();

    // The back key (Escape on a desktop, Back on a phone) went down this frame and nothing has
    // taken it yet. The window game quits on a back key nothing takes.
    static bool GetBackKeyDown();
    // Takes this frame's back key: later readers in the frame see none, and the game goes on.
    static void TakeBackKey();
    static bool BackKeyTaken();

    // 0 primary (also pointer 0), 1 secondary, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    // Notches the mouse wheel turned this frame, away from the player positive.
    static float WheelDelta();

    static int TouchCount();
    // The touch at an index (in the order the pointers went down); a default touch past the end.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    // "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down arrows, W/S) run from -1 to 1
    // and ease towards the keys held, the way a thumbstick would; "Mouse X" and "Mouse Y" are
    // the mouse movement of this frame. GetAxisRaw gives -1, 0 or 1 for the keys, no easing.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

private:
    static KeyCode Named(std::string_view name);
};

}  // namespace engine
