#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace engine {

class Behaviour;

// What a suspended routine waits for.
struct WaitFrame {};       // the next frame
struct WaitEndOfFrame {};  // the end of this frame, after rendering
struct WaitFixedStep {};   // after the next physics step
struct WaitSeconds {       // seconds of game time (stretched by the time scale)
    float seconds;
};
struct WaitRealSeconds {  // seconds of real time (slow motion does not touch it)
    float seconds;
};
struct WaitUntil {  // until the predicate holds, checked once a frame
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

struct WaitState {
    enum class Kind {
        none,
        frame,
        end_of_frame,
        fixed_step,
        game_time,
        real_time,
        predicate,
        routine
    };
    Kind kind = Kind::none;
    double until = 0.0;
    std::function<bool()> predicate;
    std::uint64_t routineId = 0;
};

// A running routine, used to stop it or to wait for it. Reads as not running once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t routineId) : id(routineId) {}
    std::uint64_t Id() const { return id; }
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    std::uint64_t id = 0;
};

// A routine: a C++20 coroutine stepped by the engine once a frame. Write it as a function that
// returns Routine and uses co_await on the waits above, or on another Routine to run it to its end.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitFrame);
        Suspend await_transform(WaitEndOfFrame);
        Suspend await_transform(WaitFixedStep);
        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitRealSeconds w);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(WaitWhile w);
        // Runs the child to its end; the child is started at once.
        Suspend await_transform(Routine child);
        // Waits for a routine started elsewhere to end.
        Suspend await_transform(RoutineHandle running);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    std::coroutine_handle<promise_type> handle;
};

}  // namespace engine
