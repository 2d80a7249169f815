#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/content/AnimatedProperty.h"
#include "engine/content/ClassRegistry.h"

namespace engine {

// Plays the states of an animator controller on its object and the children below it. Each layer
// plays one state, or cross-fades from the states it played before to a new one; layers are laid
// over each other in order by their weights. The animation system advances every active and
// enabled animator once a frame, after the per-frame hooks and routines and before the late
// hooks, in game time times `speed`. Clip events are called after the frame's pose is written.
class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    // The overall speed: scales every state and every cross-fade (0 freezes the animator).
    float speed = 1.0f;

    static void Describe(FieldBuilder<Component>& f) {
        f.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
    }

    void Awake() override;

    // Changes the controller: the layers start again in their default states.
    void SetController(std::shared_ptr<AnimatorController> value);

    // Switches a layer to the state at once (layer -1: the first layer that has it). The state
    // starts at `normalizedTime` (0 its start, 1 its end). False (logged once) when there is no
    // such state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Cross-fades to the state over `seconds`; 0 or less switches at once. Asking again for the
    // state the layer is already fading to changes nothing.
    bool CrossFade(std::string_view state, float seconds, int layer = -1,
                   float normalizedTime = 0.0f);

    // Float parameters, declared by the controller; setting an undeclared one logs once and keeps
    // the value.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    int LayerCount() const { return static_cast<int>(layers.size()); }
    int GetLayerIndex(std::string_view name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // What a layer plays: the state it plays or fades to, whether a cross-fade is under way, how
    // far the current state is (normalized and not wrapped: 2.5 is half-way through its third
    // loop), and the weight a state has in the layer's pose now.
    std::string CurrentStateName(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    float NormalizedTime(int layer = 0) const;
    float StateWeight(std::string_view state, int layer = 0) const;

    // Advances by dt seconds, writes the pose and calls the events passed. The animation system
    // calls it every frame; tests and tools may call it directly.
    void Step(float dt);
    // Binds the clips' curves to the objects again (after the object tree changed) and takes
    // their current values as the rest pose.
    void Rebind();

private:
    struct Playback {
        int state = -1;
        double normalized = 0.0;
        float fadeFrom = 1.0f;  // its weight when the cross-fade away from it began
        bool exitDone = false;
    };
    struct LayerRun {
        float weight = 1.0f;
        Playback current;
        std::vector<Playback> fading;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
        float Progress() const;
    };
    struct BoundProperty {
        PropertyHandle handle;
        float rest = 0.0f;
    };
    // Copied out of the clip: a receiver may change the controller before the next one runs.
    struct PendingEvent {
        std::string function;
        Json argument;
        std::string clip;
        double at = 0.0;  // normalized time of the state at which it was passed
    };

    bool EnsureReady();
    void Bind();
    int ResolveLayer(std::string_view state, int layer);
    void StartState(int layer, int state, float seconds, float normalizedTime);
    void Advance(int layer, float dt, std::vector<PendingEvent>& events);
    void CollectEvents(const AnimatorState& state, double from, double to,
                       std::vector<PendingEvent>& events) const;
    void Sample();
    void AddClip(const AnimationClip& clip, bool loop, double normalized, float weight);
    void Dispatch(const std::vector<PendingEvent>& events);
    double StateDuration(const AnimatorState& state) const;
    float StateSpeed(const AnimatorState& state) const;
    void BlendWeights(const AnimatorState& state, std::vector<float>& out) const;
    const AnimatorState* StateOf(int layer, const Playback& p) const;
    void WarnOnce(const std::string& key, const std::string& text);

    const AnimatorController* readyFor = nullptr;
    bool bound = false;
    std::vector<LayerRun> layers;
    std::vector<AnimatorController::Parameter> parameters;
    std::vector<BoundProperty> properties;
    std::map<const AnimationClip*, std::vector<int>> clipSlots;
    std::set<std::string> warned;
    // Scratch buffers of the pose blend, kept to avoid allocating every frame.
    std::vector<float> values, accum, accumWeight, blendScratch;
    std::vector<char> written, touched;
};

}  // namespace engine
