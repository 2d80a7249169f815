/*
 * Runs coroutines as tasks that take turns on the engine's loop. An await writes what it waits for
 * into the promise and suspends; the step passes pick the tasks whose wait is met, and Resume runs
 * each to its next await or its end. Tasks sit in a vector, with slots mapping an id to its index
 * and owned listing the ids of each owner. Ending a task only marks it finished, and Sweep erases
 * it later. Since running a routine can grow the vector, code keeps ids across a resume and looks
 * pointers up again.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"

namespace engine {

// Rethrows the exception in flight to learn its type. Swallowing it here lets the coroutine reach
// its final suspend, so Resume sees it as done and a waiting parent carries on as after a normal
// end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("Routine failed: {}", e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown exception");
    }
}

using Kind = WaitState::Kind;

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitFrame) {
    wait = {Kind::frame};
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitEndOfFrame) {
    wait = {Kind::end_of_frame};
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitFixedStep) {
    wait = {Kind::fixed_step};
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    wait = {Kind::game_time};
    // The deadline is absolute: at game time 10, a wait of 2 seconds gives 12, and the first frame
    // at or past 12 resumes the routine.
    wait.until = Engine::Current().GetTime().gameTime + w.seconds;
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = {Kind::real_time};
    wait.until = Engine::Current().GetTime().realTime + w.seconds;
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = {Kind::predicate};
    wait.predicate = std::move(w.predicate);
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitWhile w) {
    wait = {Kind::predicate};
    // Stored negated, so that Ready needs only one kind of predicate wait.
    wait.predicate = [p = std::move(w.predicate)] { return !p(); };
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine child) {
    // The child belongs to no behaviour of its own: it ends with its parent.
    RoutineHandle started = Engine::Current().Routines().Start(std::move(child), nullptr);
    // Written after the child has run its first step. The promise lives in the coroutine frame,
    // not in the task vector, so it stays put even if that start made the vector grow.
    wait = {Kind::routine};
    wait.routineId = started.Id();
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(RoutineHandle running) {
    wait = {Kind::routine};
    wait.routineId = running.Id();
    return {};
}

bool RoutineHandle::IsRunning() const {
    Engine* engine = Engine::CurrentOrNull();
    return id != 0 && engine != nullptr && engine->Routines().IsRunning(id);
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

void RoutineRunner::Clear() {
    for (Task& t : tasks) {
        if (t.handle) t.handle.destroy();
        t.handle = {};
    }
    tasks.clear();
    slots.clear();
    owned.clear();
}

// Takes the coroutine frame over from the Routine and runs it to its first suspension before
// returning, so the handle may already read as not running. The task is entered in all the tables
// before Resume, because Resume finds it by id and the body may stop its own owner's routines.
RoutineHandle RoutineRunner::Start(Routine routine, Behaviour* owner) {
    if (!routine.Valid()) return {};
    Task task;
    task.id = nextId++;
    task.handle = routine.Release();
    task.owner = owner;
    task.hasOwner = owner != nullptr;
    if (owner) {
        task.ownerRef.Reset(owner);
        owned[owner].push_back(task.id);
    }
    const std::uint64_t id = task.id;
    slots[id] = tasks.size();
    tasks.push_back(std::move(task));
    Resume(id);
    return RoutineHandle(id);
}

// Hides finished tasks that Sweep has not erased yet; FindAny returns those too. The pointer holds
// only until the vector grows or is swept.
RoutineRunner::Task* RoutineRunner::Find(std::uint64_t id) {
    Task* task = FindAny(id);
    return task != nullptr && !task->finished ? task : nullptr;
}
const RoutineRunner::Task* RoutineRunner::Find(std::uint64_t id) const {
    const auto slot = slots.find(id);
    if (slot == slots.end()) return nullptr;
    const Task& task = tasks[slot->second];
    return task.finished ? nullptr : &task;
}

bool RoutineRunner::IsRunning(std::uint64_t id) const {
    return Find(id) != nullptr;
}

int RoutineRunner::Count() const {
    return static_cast<int>(
        std::count_if(tasks.begin(), tasks.end(), [](const Task& t) { return !t.finished; }));
}

RoutineRunner::Task* RoutineRunner::FindAny(std::uint64_t id) {
    const auto slot = slots.find(id);
    return slot == slots.end() ? nullptr : &tasks[slot->second];
}

void RoutineRunner::Resume(std::uint64_t id) {
    Task* task = Find(id);
    // A coroutine that is already executing must not be resumed again, which could otherwise
    // happen when its body leads back here.
    if (task == nullptr || task->running) return;
    Handle h = task->handle;
    // Cleared before resuming, since the body writes its next wait during the resume.
    h.promise().wait = {};
    task->running = true;
    h.resume();  // may start other routines: `tasks` can grow, so look the task up again
    task = FindAny(id);
    if (task == nullptr) return;
    task->running = false;
    if (task->finished) {
        // Stopped from inside itself (its object was deactivated or destroyed): the frame could
        // not be freed while it ran, so it goes now that it has suspended.
        h.destroy();
        task->handle = {};
        return;
    }
    if (h.done()) {
        Finish(*task);
        return;
    }
    // A child that finished inside its own start leaves the parent ready at once.
    const WaitState& wait = h.promise().wait;
    if (wait.kind == Kind::routine) {
        if (!IsRunning(wait.routineId)) {
            Resume(id);
        } else if (Task* child = Find(wait.routineId)) {
            // This link lets Finish wake the parent, and lets Stop end the child together with the
            // parent.
            child->parent = id;
        }
    }
}

// Leaves the task in the vector so the indexes in slots stay valid. The owner pointer serves only
// as a map key and is not dereferenced, so this works after the owner is destroyed.
void RoutineRunner::MarkFinished(Task& task) {
    if (task.finished) return;
    task.finished = true;
    if (!task.hasOwner) return;
    auto list = owned.find(task.owner);
    if (list == owned.end()) return;
    std::erase(list->second, task.id);
    if (list->second.empty()) owned.erase(list);
}

void RoutineRunner::Finish(Task& task) {
    // Marked first, so that a parent resumed below already sees this routine as ended.
    MarkFinished(task);
    if (task.handle) task.handle.destroy();
    task.handle = {};
    const std::uint64_t parent = task.parent;
    const std::uint64_t id = task.id;
    // Children this routine was waiting on end with it.
    for (Task& t : tasks) {
        if (!t.finished && t.parent == id) Stop(RoutineHandle(t.id));
    }
    if (parent != 0) {
        Task* p = Find(parent);
        // The parent is woken only if it still waits on this very id.
        if (p && p->handle && p->handle.promise().wait.kind == Kind::routine &&
            p->handle.promise().wait.routineId == id) {
            Resume(parent);
        }
    }
}

// A suspended routine is destroyed here, while one that is executing is only marked, as when a
// body stops its owner's routines. Either way the child it waits on is stopped too.
void RoutineRunner::Stop(RoutineHandle handle) {
    Task* task = Find(handle.Id());
    if (task == nullptr) return;
    task->parent = 0;  // a stopped routine does not wake whoever waits on it
    MarkFinished(*task);
    Handle h = task->handle;
    const std::uint64_t id = task->id;
    if (task->running) {
        // Its frame is on the stack: Resume frees it when it suspends.
        if (h) {
            const WaitState& wait = h.promise().wait;
            if (wait.kind == Kind::routine) {
                if (Task* child = Find(wait.routineId); child && child->parent == id) {
                    Stop(RoutineHandle(child->id));
                }
            }
        }
        return;
    }
    task->handle = {};
    // Stop the child this one waits on, if any.
    if (h) {
        // The wait is part of the promise, so it has to be read before the frame is destroyed.
        const WaitState& wait = h.promise().wait;
        if (wait.kind == Kind::routine) {
            if (Task* child = Find(wait.routineId); child && child->parent == id) {
                Stop(RoutineHandle(child->id));
            }
        }
        h.destroy();
    }
}

void RoutineRunner::StopAll(const Behaviour* owner) {
    const auto list = owned.find(owner);
    if (list == owned.end()) return;
    const std::vector<std::uint64_t> ids = list->second;  // each stop takes itself off the list
    for (auto id : ids)
        Stop(RoutineHandle(id));
}

// Answers for the waits that StepFrame polls; an empty predicate counts as met. The last three
// kinds return false because StepEndOfFrame, StepFixed and Finish wake them instead.
bool RoutineRunner::Ready(const Task& task, double gameTime, double realTime) const {
    const WaitState& wait = task.handle.promise().wait;
    switch (wait.kind) {
        case Kind::none:
        case Kind::frame:
            return true;
        case Kind::game_time:
            return gameTime >= wait.until;
        case Kind::real_time:
            return realTime >= wait.until;
        case Kind::predicate:
            return !wait.predicate || wait.predicate();
        case Kind::end_of_frame:
        case Kind::fixed_step:
        case Kind::routine:
            return false;
    }
    return false;
}

void RoutineRunner::StepFrame(double gameTime, double realTime) {
    currentGameTime = gameTime;
    currentRealTime = realTime;
    // Only routines that exist now are stepped; ones started during this pass wait a frame.
    std::vector<std::uint64_t> ids;
    ids.reserve(tasks.size());
    for (const Task& t : tasks) {
        if (!t.finished) ids.push_back(t.id);
    }
    for (auto id : ids) {
        // Looked up afresh, because an earlier routine in this pass may have stopped this one or
        // moved the vector's storage.
        Task* task = Find(id);
        if (task == nullptr) continue;
        if (task->hasOwner && !task->ownerRef.IsLiving()) {
            Stop(RoutineHandle(id));
            continue;
        }
        if (Ready(*task, gameTime, realTime)) Resume(id);
    }
    Sweep();
}

// The ids are gathered before any routine runs, so one that awaits the end of frame again during
// this pass is not resumed twice.
void RoutineRunner::StepEndOfFrame() {
    std::vector<std::uint64_t> ids;
    for (const Task& t : tasks) {
        if (!t.finished && t.handle.promise().wait.kind == Kind::end_of_frame) ids.push_back(t.id);
    }
    for (auto id : ids)
        Resume(id);
    Sweep();
}

// Does not sweep: tasks that finish here stay marked until a later StepFrame or StepEndOfFrame
// erases them.
void RoutineRunner::StepFixed() {
    std::vector<std::uint64_t> ids;
    for (const Task& t : tasks) {
        if (!t.finished && t.handle.promise().wait.kind == Kind::fixed_step) ids.push_back(t.id);
    }
    for (auto id : ids)
        Resume(id);
}

// Finished tasks that are still running are kept, because Resume must find them again to free
// their frames. Erasing shifts indexes, so slots is rebuilt: with ids 4, 5 and 6, dropping 5 moves
// 6 from index 2 to 1.
void RoutineRunner::Sweep() {
    const size_t before = tasks.size();
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [](const Task& t) { return t.finished && !t.running; }),
                tasks.end());
    if (tasks.size() == before) return;
    slots.clear();
    for (size_t i = 0; i < tasks.size(); ++i)
        slots[tasks[i].id] = i;
}

}  // namespace engine
