#pragma once

#include <map>
#include <vector>

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace engine {

// Turns the window's SDL events into input events. The window game polls SDL and pushes each
// event here; they are applied at the start of the next frame. Keys, mouse buttons and motion,
// and fingers are taken; everything else is left to the caller.
class SdlInputSource : public InputSource {
public:
    // True when the event was input and has been taken.
    bool Push(const SDL_Event& event);
    // The screen that positions are given in. Without it, positions are turned from the window's
    // coordinates (top-left, in window units) into the pixels the renderer draws (bottom-left),
    // which differ on high-density screens; with it, SDL's positions are taken as already in
    // that screen and only flipped.
    void SetScreenSize(float width, float height);
    // A phone on the desktop: the primary mouse button is a finger (down, moves while held, up)
    // and nothing else of the mouse arrives, no buttons and no hovering, as on a touch screen.
    void SetTouchEmulation(bool on) { emulateTouch = on; }

    void Poll(long frame, double gameTime, std::vector<InputEvent>& out) override;

private:
    // A window position (top-left origin) as a screen pixel (bottom-left origin); fractions of
    // the window (fingers) when `normalized`.
    Vector2 ToScreen(unsigned windowId, float x, float y, bool normalized) const;
    int PointerFor(long long fingerId, bool create);
    // The mouse as a finger, when emulating touches.
    bool PushEmulatedTouch(const SDL_Event& event);

    std::vector<InputEvent> pending;
    Vector2 screenSize{0.0f};
    std::map<long long, int> fingers;  // SDL finger id -> pointer id
    bool mouseDown = false;            // the primary button holds pointer 0
    bool emulateTouch = false;
};

}  // namespace engine
