#pragma once

namespace engine {

class Scene;

// A service the frame loop drives: physics, input, animation, rendering, audio. The core knows
// only this interface, so it never depends on the libraries behind them.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Frame step 1: read input events.
    virtual void BeginFrame() {}
    // Frame step 2, once per fixed step after the behaviours' FixedUpdate: simulate dt seconds
    // and deliver contact, trigger and joint-break callbacks.
    virtual void FixedStep(float /*dt*/) {}
    // Frame step 5, before the late per-frame hooks (animators).
    virtual void Animate(float /*dt*/) {}
    // Frame step 6 (world, then interface, by Order()).
    virtual void Render() {}
    // Frame step 7, after deferred destruction.
    virtual void EndFrame() {}
    // A scene change, around the old scene's destruction: SceneEnding while its objects still
    // live, SceneLoading once they are gone and before the new scene's objects are created
    // (nothing of the new scene has run yet). Recorders of runs use the two.
    virtual void SceneEnding() {}
    virtual void SceneLoading(int /*buildIndex*/) {}
    // The application went to the background or came back.
    virtual void OnPause(bool /*paused*/) {}
    // Lower runs first within each step.
    virtual int Order() const { return 0; }
};

}  // namespace engine
