#pragma once

namespace game {

// A seam between subsystems: the one implementation of the interface I registers itself, and
// callers reach it through I's statics. The implementation keeps itself alive while registered
// and unregisters before it goes; registering null unregisters.
template <class I>
class RegisteredService {
public:
    // The registered implementation, or null.
    static I* Registered() { return registered; }
    static void Register(I* service) { registered = service; }
    static void Unregister(I* service) {
        if (registered == service) registered = nullptr;
    }

private:
    static inline I* registered = nullptr;
};

}  // namespace game
