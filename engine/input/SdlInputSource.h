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
    // The height used to turn SDL's top-left positions into bottom-left ones. Without it the
    // height of the event's window is used (set it when the renderer draws at a logical size).
    void SetScreenSize(float width, float height);

    void Poll(long frame, double gameTime, std::vector<InputEvent>& out) override;

private:
    Vector2 ScreenSize(unsigned windowId) const;
    int PointerFor(long long fingerId, bool create);

    std::vector<InputEvent> pending;
    Vector2 screenSize{0.0f};
    std::map<long long, int> fingers;  // SDL finger id -> pointer id
    bool mouseDown = false;            // the primary button holds pointer 0
};

}  // namespace engine
