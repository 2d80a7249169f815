#include "engine/platform/sdl/WindowEvents.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/sdl/SdlInputSource.h"

namespace engine {

int WindowEvents::AddListener(Listener listener) {
    const int id = nextId++;
    listeners.push_back({id, std::move(listener)});
    return id;
}

void WindowEvents::RemoveListener(int id) {
    std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
}

bool WindowEvents::Dispatch(const SDL_Event& event) {
    bool consumed = false;
    // A listener may add or remove listeners: walk a copy.
    const std::vector<Entry> current = listeners;
    for (const Entry& e : current) {
        if (e.listener && e.listener(event)) consumed = true;
    }
    // Input takes its share of every event, consumed or not, and consumes none itself: the back
    // key still reaches the window.
    if (Engine* engine = Engine::CurrentOrNull())
        engine->GetSystem<InputSystem>().Sdl().Push(event);
    return consumed;
}

}  // namespace engine
