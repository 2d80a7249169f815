#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

// A seam between subsystems: the one implementation of the interface I registers itself, and
// callers reach it through I's statics. The implementation keeps itself alive while registered
// and unregisters before it goes; registering null unregisters.
//
// Each engine has its own: a replay's process, split off the game's, still holds a copy of the
// game's engine beside the replay's own, and the replay's level must reach its own level's
// services, never the copied game's (its replay player among them: reached from the replay's
// level, it would start a replay inside the replay). One registered while no engine is current
// serves every engine that has none of its own.
template <class I>
class RegisteredService {
public:
    // The implementation registered in the current engine, or null.
    static I* Registered() {
        const engine::Engine* here = engine::Engine::CurrentOrNull();
        I* shared = nullptr;
        for (const Entry& e : entries) {
            if (e.engine == here) return e.service;
            if (e.engine == nullptr) shared = e.service;
        }
        return shared;
    }
    static void Register(I* service) {
        const engine::Engine* here = engine::Engine::CurrentOrNull();
        std::erase_if(entries, [here](const Entry& e) { return e.engine == here; });
        if (service != nullptr) entries.push_back({here, service});
    }
    static void Unregister(I* service) {
        std::erase_if(entries, [service](const Entry& e) { return e.service == service; });
    }

private:
    struct Entry {
        const engine::Engine* engine;
        I* service;
    };
    static inline std::vector<Entry> entries;
};

}  // namespace game
