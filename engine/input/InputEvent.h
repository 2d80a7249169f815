#pragma once

#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Types.h"

namespace engine {

// How a pointer (a finger, or the mouse as pointer 0) changes.
enum class PointerPhase { down, move, up, cancel };

// One input event from a source. Positions are screen pixels with the origin at the bottom-left
// corner and y pointing up.
struct InputEvent {
    // release_all: the window lost the focus, so nothing stays held (its ups never arrive).
    // wheel: the mouse wheel turned (or a touchpad scrolled) over `position`.
    enum class Type { key, mouse_button, pointer, release_all, wheel };
    Type type = Type::key;
    KeyCode key = KeyCode::none;  // key
    bool down = false;            // key and mouse_button
    int button = 0;               // mouse_button: 0 primary, 1 secondary, 2 middle
    int pointerId = 0;            // pointer
    PointerPhase phase = PointerPhase::down;
    Vector2 position{0.0f};  // pointer, and mouse_button when hasPosition
    bool hasPosition = false;
    float wheel = 0.0f;  // wheel: notches turned, away from the player positive

    static InputEvent Key(KeyCode key, bool down) {
        InputEvent e;
        e.type = Type::key;
        e.key = key;
        e.down = down;
        return e;
    }
    static InputEvent MouseButton(int button, bool down) {
        InputEvent e;
        e.type = Type::mouse_button;
        e.button = button;
        e.down = down;
        return e;
    }
    static InputEvent ReleaseAll() {
        InputEvent e;
        e.type = Type::release_all;
        return e;
    }
    static InputEvent Wheel(float notches, Vector2 position) {
        InputEvent e;
        e.type = Type::wheel;
        e.wheel = notches;
        e.position = position;
        e.hasPosition = true;
        return e;
    }
    static InputEvent Pointer(int id, PointerPhase phase, Vector2 position) {
        InputEvent e;
        e.type = Type::pointer;
        e.pointerId = id;
        e.phase = phase;
        e.position = position;
        e.hasPosition = true;
        return e;
    }
};

// Where events come from. The input system polls every source once per frame, before any
// behaviour runs; `frame` is the number the coming frame will have and `gameTime` the game time
// reached when it begins.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(long frame, double gameTime, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
