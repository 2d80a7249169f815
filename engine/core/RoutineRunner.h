#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

// Steps the routines: frame and time waits after the per-frame hooks, end-of-frame waits after
// rendering, fixed-step waits after each physics step.
class RoutineRunner {
public:
    using Handle = std::coroutine_handle<Routine::promise_type>;

    // Starts a routine at once; it runs up to its first wait inside this call.
    RoutineHandle Start(Routine routine, Behaviour* owner);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    bool IsRunning(std::uint64_t id) const;
    int Count() const;

    // Frame step 4.
    void StepFrame(double gameTime, double realTime);
    void StepEndOfFrame();
    void StepFixed();
    void Clear();

    ~RoutineRunner();

private:
    struct Task {
        std::uint64_t id = 0;
        Handle handle;
        const Behaviour* owner = nullptr;
        Ref<Object> ownerRef;
        bool hasOwner = false;
        std::uint64_t parent = 0;  // a routine waiting for this one
        bool finished = false;
        bool running = false;  // its frame is on the stack: a stop frees it once it suspends
    };
    Task* Find(std::uint64_t id);
    Task* FindAny(std::uint64_t id);
    const Task* Find(std::uint64_t id) const;
    void Resume(std::uint64_t id);
    bool Ready(const Task& task, double gameTime, double realTime) const;
    void Finish(Task& task);
    // Marks a task finished once, taking it off its owner's list.
    void MarkFinished(Task& task);
    void Sweep();
    friend struct Routine::promise_type;

    std::vector<Task> tasks;
    // Where each task is in `tasks`, and the unfinished routines of each owner: finding a routine
    // or the routines of a behaviour costs no pass over the tasks, so tearing down a scene full
    // of running routines is linear in them.
    std::unordered_map<std::uint64_t, size_t> slots;
    std::unordered_map<const Behaviour*, std::vector<std::uint64_t>> owned;
    std::uint64_t nextId = 1;
    double currentGameTime = 0.0;
    double currentRealTime = 0.0;
};

}  // namespace engine
