#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace game {

enum class GameEvent : std::int32_t {
    on_initialization = 0,
    on_start_motion = 1,
    on_enter_preplay_zone = 2,
    on_enter_play_zone = 3,
    on_dismount = 4,
    on_finish = 5,
};

// A parameterless action. Copies of one action are the same action (they compare equal), so a
// chain can remove exactly the action it was given.
class GameAction {
public:
    GameAction() = default;
    GameAction(std::function<void()> fn)
        : target(fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr) {}

    void operator()() const {
        if (target) (*target)();
    }
    explicit operator bool() const { return target != nullptr; }
    friend bool operator==(const GameAction& a, const GameAction& b) {
        return a.target == b.target;
    }

private:
    std::shared_ptr<const std::function<void()>> target;
};

// Several actions run as one, in the order they were added.
class GameActionChain {
public:
    void Add(const GameAction& action) {
        if (action) actions.push_back(action);
    }
    // Removes the last occurrence of the action.
    void Remove(const GameAction& action);
    // Runs the chain as it stands when called; actions added or removed meanwhile wait.
    void Invoke() const;
    bool Empty() const { return actions.empty(); }
    int Count() const { return static_cast<int>(actions.size()); }

private:
    std::vector<GameAction> actions;
};

// One registration: an action under an identifier, for an event.
struct GameActionInvoker {
    std::uint32_t actionUID = 0;
    GameAction action = UndefinedAction();
    GameEvent triggerEvent = GameEvent::on_initialization;
    bool allowMultiInvokation = false;

    GameActionInvoker() = default;
    GameActionInvoker(std::uint32_t _actionUID, GameEvent _triggerEvent, GameAction _action,
                      bool _ami)
        : actionUID(_actionUID),
          action(std::move(_action)),
          triggerEvent(_triggerEvent),
          allowMultiInvokation(_ami) {}

private:
    static GameAction UndefinedAction();
};

// A registry from game events to chains of actions, each action removable by its identifier.
// Main thread only.
class GameEvents {
public:
    static inline GameActionChain OnInitialization;
    static inline GameActionChain OnStartMotion;
    static inline GameActionChain OnEnterPreplayZone;
    static inline GameActionChain OnEnterPlayZone;
    static inline GameActionChain OnDismount;
    static inline GameActionChain OnFinish;

    // None until the first registration.
    static inline std::optional<std::vector<GameActionInvoker>> gameActionInvokers;
    static inline std::uint32_t eventID = 0;

    // A single-use action under the next identifier; the first of the process gets 0.
    static void RegisterEvent(GameEvent gameEvent, GameAction action);
    static void RegisterEvent(const GameActionInvoker& actionInvoker);
    static void TriggerEvent(GameEvent gameEvent);
    static bool GameActionExists(std::uint32_t uid);
    static std::optional<GameActionInvoker> GetGameActionInvoker(std::uint32_t uid);
    static void UnregisterEvent(std::uint32_t uid);
    // Removes list entries only; the chains keep their actions.
    static void RemoveGameAction(std::uint32_t uid);
    static void UnregisterAllEvents();

private:
    // The chain of an event, or none for a value outside the enumeration.
    static GameActionChain* Chain(GameEvent gameEvent);
    static const GameActionInvoker* FindListed(std::uint32_t uid);
};

}  // namespace game
