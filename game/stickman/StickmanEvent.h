#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

// A multicast callback list: subscribers run in the order they subscribed. Unsubscribing during
// a call takes effect from the next call.
template <class... Args>
class StickmanEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the token that unsubscribes the handler.
    int Subscribe(Handler handler) {
        handlers.emplace_back(++lastToken, std::move(handler));
        return lastToken;
    }
    void Unsubscribe(int token) {
        std::erase_if(handlers, [token](const auto& h) { return h.first == token; });
    }
    bool Empty() const { return handlers.empty(); }
    void Invoke(Args... args) const {
        const auto calling = handlers;
        for (const auto& [token, handler] : calling)
            handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastToken = 0;
};

}  // namespace game
