#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Collider2D;
struct Collision;

// A component with an enabled flag and the engine's hooks. The engine calls, in this order over
// a behaviour's life: Awake (when its object is first active; inside Instantiate and AddComponent),
// OnEnable, Start (before its first step or frame hook), then FixedUpdate / Update / LateUpdate
// while active and enabled, OnDisable, and OnDestroy.
class Behaviour : public Component {
public:
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this behaviour; it runs at once up to its first wait. Routines stop
    // when the behaviour is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base versions note that the class has no such hook, so the engine stops calling it.
    virtual void FixedUpdate() { hooks &= ~hook_fixed_update; }
    virtual void Update() { hooks &= ~hook_update; }
    virtual void LateUpdate() { hooks &= ~hook_late_update; }
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Physics hooks, delivered after each physics step.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    bool WasAwakened() const { return awakeCalled; }
    bool WasStarted() const { return startCalled; }

protected:
    Behaviour() = default;

private:
    friend class Engine;
    friend class GameObject;
    enum : unsigned char { hook_fixed_update = 1, hook_update = 2, hook_late_update = 4 };
    unsigned char hooks = hook_fixed_update | hook_update | hook_late_update;
    bool enabled = true;
    bool awakeCalled = false;
    bool startCalled = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;
    // Where the engine lists it: among all behaviours, then in the update, late-update and
    // fixed-update lists. A slot whose entry is another behaviour is stale (it left that list).
    std::size_t listSlots[4] = {noSlot, noSlot, noSlot, noSlot};
};

}  // namespace engine
