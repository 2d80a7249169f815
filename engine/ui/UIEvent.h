#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event of the interface (a button's click, a slider's change). Code adds listeners
// and keeps the returned id to remove them again. Listeners added or removed while the event runs
// take effect from its next invocation.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = nextId++;
        listeners.push_back({id, std::move(listener)});
        return id;
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->id == id) {
                listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

    void Invoke(Args... args) const {
        // A copy, so a listener may change the list (a dialog button reconfigures itself).
        const std::vector<Entry> current = listeners;
        for (const Entry& e : current) {
            if (e.listener) e.listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    ListenerId nextId = 1;
};

}  // namespace engine
