/*
 * Keeps a behaviour's enabled flag in step with its OnEnable and OnDisable hooks, and hands its
 * routines to the current engine's runner with the behaviour as their owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    GameObject& go = GetGameObject();
    // For a template, an inactive object or a behaviour not yet awakened only the flag changes;
    // the engine reads it when it activates the object and calls OnEnable then.
    if (go.IsTemplate() || !go.ActiveInHierarchy() || !awakeCalled) return;
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return;
    if (value && !enableCalled) {
        enableCalled = true;
        OnEnable();
        // Start waits for the engine's next start pass; a behaviour that has already started is
        // not queued again.
        engine->QueueStart(*this);
    } else if (!value && enableCalled) {
        enableCalled = false;
        OnDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled && GetGameObject().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GetGameObject().ActiveInHierarchy() || GetGameObject().IsTemplate()) {
        Log::Errorf("Routine couldn't be started because the game object '{}' is inactive",
                    GetName());
        return {};
    }
    return Engine::Current().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (Engine* engine = Engine::CurrentOrNull()) engine->Routines().StopAll(this);
}

}  // namespace engine
