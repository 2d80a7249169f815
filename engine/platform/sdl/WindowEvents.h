#pragma once

#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"

union SDL_Event;

namespace engine {

// The SDL events of the window game as they arrive, for code that wants them raw. The listeners
// get each event first (a listener returns true when it consumed it), then the input system's SDL
// source, which takes every event whether consumed or not.
//
// The back key (Escape) quits the window game unless something handles it: a listener that
// consumes the key event, or game code that calls ConsumeBackKey() during the frame in which the
// key went down (a dialog closing on the back key). Headless runs have no window and deliver
// nothing.
class WindowEvents : public EngineSystem {
public:
    using Listener = std::function<bool(const SDL_Event&)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);
    // Hands the event to the listeners, then to input. True when a listener consumed it.
    bool Dispatch(const SDL_Event& event);

    // The back key went down this frame and something took it: the game does not quit.
    void ConsumeBackKey() { backKeyConsumed = true; }
    // Whether it was taken since the last call, and forgets it.
    bool TakeBackKeyConsumed() {
        const bool taken = backKeyConsumed;
        backKeyConsumed = false;
        return taken;
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
    bool backKeyConsumed = false;
};

}  // namespace engine
