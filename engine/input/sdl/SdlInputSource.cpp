/*
 * Translates SDL events into the engine's input events in two steps. Push converts each event as
 * it arrives and appends the result to `pending`; Poll later hands the whole batch over in arrival
 * order and empties it. Positions go through ToScreen, which flips SDL's top-left origin to the
 * bottom-left one. The `fingers` map and `mouseDown` decide which pointer id a press gets, and
 * both are updated during Push, so events of one batch already see each other's effect.
 */
#include "engine/input/sdl/SdlInputSource.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {
namespace {

// The range cases rely on KeyCode listing letters, digits and f1 to f12 without gaps and in SDL's
// order: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::a + 2, which is c. Putting a new key
// inside one of those runs would shift the ones after it. Keys not mapped here give none, which
// Push drops.
KeyCode FromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::a) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::f1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::escape;  // the phone's back key
        case SDLK_BACKSPACE:
            return KeyCode::backspace;
        case SDLK_TAB:
            return KeyCode::tab;
        case SDLK_DELETE:
            return KeyCode::delete_key;
        case SDLK_LEFT:
            return KeyCode::left_arrow;
        case SDLK_RIGHT:
            return KeyCode::right_arrow;
        case SDLK_UP:
            return KeyCode::up_arrow;
        case SDLK_DOWN:
            return KeyCode::down_arrow;
        case SDLK_LSHIFT:
            return KeyCode::left_shift;
        case SDLK_RSHIFT:
            return KeyCode::right_shift;
        case SDLK_LCTRL:
            return KeyCode::left_control;
        case SDLK_RCTRL:
            return KeyCode::right_control;
        case SDLK_LALT:
            return KeyCode::left_alt;
        case SDLK_RALT:
            return KeyCode::right_alt;
        default:
            return KeyCode::none;
    }
}

// SDL numbers buttons 1 left, 2 middle, 3 right; the engine 0 primary, 1 secondary, 2 middle.
int FromSdlButton(Uint8 button) {
    // Other buttons, such as the side ones, give -1, and Push then queues nothing for them.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// ToScreen looks only at the height, so a height of 0 or less brings back the conversion by the
// event's window.
void SdlInputSource::SetScreenSize(float width, float height) {
    screenSize = Vector2(width, height);
}

Vector2 SdlInputSource::ToScreen(unsigned windowId, float x, float y, bool normalized) const {
    // With a set screen of 800 x 600, a finger at (0.25, 0.25) becomes (200, 450) and a mouse at
    // (100, 50) becomes (100, 550). No window is asked.
    if (screenSize.y > 0.0f) {
        if (normalized) return Vector2(x * screenSize.x, (1.0f - y) * screenSize.y);
        return Vector2(x, screenSize.y - y);
    }
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) window = SDL_GetMouseFocus();
    if (window == nullptr) return Vector2(x, -y);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Without a renderer the pixel size stays the window size, so the scale is 1. With a window of
    // 800 x 600 drawn at 1600 x 1200, a mouse at (100, 50) becomes (200, 1100).
    int pw = w, ph = h;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window))
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
    if (normalized) {
        return Vector2(x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph));
    }
    // A window of zero width or height keeps a scale of 1 instead of dividing by zero.
    const float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.0f;
    return Vector2(x * sx, static_cast<float>(ph) - y * sy);
}

// Fingers take the smallest pointer id no other finger holds; pointer 0 doubles as the mouse.
int SdlInputSource::PointerFor(long long fingerId, bool create) {
    // A finger keeps its id from down to up. An unknown one gets -1 unless `create` is set, so
    // moves and ups with no recorded down can be dropped by the caller.
    auto it = fingers.find(fingerId);
    if (it != fingers.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    // With ids 0 and 2 held, a new finger gets 1. Each id is checked against the whole map, and
    // the map is finite, so a free id is found.
    for (;;) {
        // While the primary mouse button is down, pointer 0 is its own and a new finger starts
        // from 1.
        bool taken = id == 0 && mouseDown;
        for (const auto& [finger, pointer] : fingers)
            taken = taken || pointer == id;
        if (!taken) break;
        ++id;
    }
    fingers[fingerId] = id;
    return id;
}

namespace {
// The finger the mouse stands for; real fingers come with SDL's own non-negative ids.
constexpr long long mouseFinger = -2;
}  // namespace

// Each path returns true, even when nothing is queued, so a mouse event sent here never goes on to
// the mouse cases in Push.
bool SdlInputSource::PushEmulatedTouch(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        const int id = PointerFor(mouseFinger, false);
        if (id < 0) return true;  // a finger does not hover
        pending.push_back(
            InputEvent::Pointer(id, PointerPhase::move,
                                ToScreen(event.motion.windowID, static_cast<float>(event.motion.x),
                                         static_cast<float>(event.motion.y), false)));
        return true;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return true;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Only a press may create the pointer. A release whose press is no longer on record, as after
    // a loss of focus, finds no id and is dropped.
    const int id = PointerFor(mouseFinger, down);
    if (id < 0) return true;
    // The id is already in a local, so the up event below still carries it while the map entry is
    // freed for the next press.
    if (!down) fingers.erase(mouseFinger);
    pending.push_back(
        InputEvent::Pointer(id, down ? PointerPhase::down : PointerPhase::up,
                            ToScreen(event.button.windowID, static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y), false)));
    return true;
}

bool SdlInputSource::Push(const SDL_Event& event) {
    // This stands before the switch so that a click under emulation is not also queued as a mouse
    // button.
    if (emulateTouch && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                         event.type == SDL_MOUSEMOTION)) {
        return PushEmulatedTouch(event);
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) return true;  // held keys repeat; the state already says so
            const KeyCode key = FromSdl(event.key.keysym.sym);
            // A key without a KeyCode queues nothing but still counts as taken.
            if (key != KeyCode::none)
                pending.push_back(InputEvent::Key(key, event.type == SDL_KEYDOWN));
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as fingers; the copies SDL makes of them as mouse events would
            // press pointer 0 twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = FromSdlButton(event.button.button);
            if (button < 0) return true;
            // Set at once, not when the event is applied, so a finger that lands later in the same
            // batch does not get pointer 0 as well.
            if (button == 0) mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
            InputEvent e = InputEvent::MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            // The press carries its own position and so does not depend on a motion event having
            // come before it.
            e.position = ToScreen(event.button.windowID, static_cast<float>(event.button.x),
                                  static_cast<float>(event.button.y), false);
            e.hasPosition = true;
            pending.push_back(e);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Motion is queued whether or not a button is held, so hovering moves pointer 0 too.
            pending.push_back(InputEvent::Pointer(
                0, PointerPhase::move,
                ToScreen(event.motion.windowID, static_cast<float>(event.motion.x),
                         static_cast<float>(event.motion.y), false)));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            int x = 0;
            int y = 0;
            // The position is asked of SDL at this moment, relative to the focused window, not
            // read from the event.
            SDL_GetMouseState(&x, &y);
            float notches = static_cast<float>(event.wheel.y);
            // A flipped wheel reports the opposite sign, so -1 becomes 1 and positive keeps
            // meaning away from the player.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            pending.push_back(
                InputEvent::Wheel(notches, ToScreen(event.wheel.windowID, static_cast<float>(x),
                                                    static_cast<float>(y), false)));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, from the top-left.
            const Vector2 p =
                ToScreen(event.tfinger.windowID, event.tfinger.x, event.tfinger.y, true);
            const long long finger = static_cast<long long>(event.tfinger.fingerId);
            // Only a down may claim an id; a move or up of a finger not in the map gives -1 and is
            // ignored.
            const int id = PointerFor(finger, event.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            PointerPhase phase = PointerPhase::move;
            if (event.type == SDL_FINGERDOWN) phase = PointerPhase::down;
            if (event.type == SDL_FINGERUP) {
                phase = PointerPhase::up;
                // Erased only after its id was looked up, so the up event names the right pointer
                // and the next finger may reuse the id.
                fingers.erase(finger);
            }
            pending.push_back(InputEvent::Pointer(id, phase, p));
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The ups may go to another window, so all input is released here. Queued behind
                // the earlier events, this also ends presses from the same batch, and clearing the
                // map makes late moves and ups of the old fingers drop out.
                pending.push_back(InputEvent::ReleaseAll());
                fingers.clear();
                mouseDown = false;
            }
            return false;  // the window game has its own use for window events
        default:
            return false;
    }
}

// Frame and time play no part: whatever was pushed since the last call goes out. The events are
// appended, so those already in `out` stay ahead of them.
void SdlInputSource::Poll(long, double, std::vector<InputEvent>& out) {
    out.insert(out.end(), pending.begin(), pending.end());
    pending.clear();
}

}  // namespace engine
