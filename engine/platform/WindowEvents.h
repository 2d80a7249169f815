#pragma once

#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"

union SDL_Event;

namespace engine {

// Platform events of the window game as they arrive, for the systems that read them (input, the
// interface). A listener returns true when it consumed the event: a consumed Escape (the back
// key) does not quit the game. Headless runs have no window and deliver nothing.
class WindowEvents : public EngineSystem {
public:
    using Listener = std::function<bool(const SDL_Event&)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);
    // True when a listener consumed the event.
    bool Dispatch(const SDL_Event& event);

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
};

}  // namespace engine
