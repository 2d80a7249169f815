/*
 * Builds controllers from JSON in two stages: the field reader fills plain document structs, then
 * FromJson checks them and turns them into layers and states with loaded clips. State names for
 * defaults and exits become indices, so playback does not have to search for them. Faults gather
 * in one read context, and any fault discards the whole controller. Load wraps this for files and
 * is registered as the resource loader for the type when the program's statics are initialized.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The document structs mirror the JSON and hold clips and states as plain names. A default given
// here is what a file gets when it leaves the field out.
struct MotionDocument {
    std::string clip;
    float threshold = 0.0f;
    static void Describe(FieldBuilder<MotionDocument>& f) {
        f.Field("clip", &MotionDocument::clip).Field("threshold", &MotionDocument::threshold);
    }
};

struct BlendDocument {
    std::string parameter;
    std::vector<MotionDocument> motions;
    static void Describe(FieldBuilder<BlendDocument>& f) {
        f.Field("parameter", &BlendDocument::parameter).Field("motions", &BlendDocument::motions);
    }
};

// An empty `to` means the state has no exit, whatever the other two fields say. By default the
// exit begins when the state has played once.
struct ExitDocument {
    std::string to;
    float exitTime = 1.0f;
    float duration = 0.25f;
    static void Describe(FieldBuilder<ExitDocument>& f) {
        f.Field("to", &ExitDocument::to)
            .Field("exitTime", &ExitDocument::exitTime)
            .Field("duration", &ExitDocument::duration);
    }
};

struct StateDocument {
    std::string name;
    std::string clip;
    BlendDocument blend;
    float speed = 1.0f;
    std::string speedParameter;
    bool loop = false;
    // Tells a file that says "loop": false from one that says nothing; in the second case the
    // clip's own setting applies. Only the setter below turns it on, so the field has to stay a
    // property with a setter.
    bool hasLoop = false;
    ExitDocument exit;
    static void Describe(FieldBuilder<StateDocument>& f) {
        f.Field("name", &StateDocument::name)
            .Field("clip", &StateDocument::clip)
            .Field("blend", &StateDocument::blend)
            .Field("speed", &StateDocument::speed)
            .Field("speedParameter", &StateDocument::speedParameter)
            .Property<StateDocument, bool>(
                "loop", [](const StateDocument& s) { return s.loop; },
                [](StateDocument& s, const bool& v) {
                    s.loop = v;
                    s.hasLoop = true;
                })
            .Field("exit", &StateDocument::exit);
    }
};

struct LayerDocument {
    std::string name;
    float weight = 1.0f;
    std::string defaultState;
    std::vector<StateDocument> states;
    static void Describe(FieldBuilder<LayerDocument>& f) {
        f.Field("name", &LayerDocument::name)
            .Field("weight", &LayerDocument::weight)
            .Field("defaultState", &LayerDocument::defaultState)
            .Field("states", &LayerDocument::states);
    }
};

struct ParameterDocument {
    std::string name;
    float value = 0.0f;
    static void Describe(FieldBuilder<ParameterDocument>& f) {
        f.Field("name", &ParameterDocument::name).Field("value", &ParameterDocument::value);
    }
};

struct ControllerDocument {
    std::vector<ParameterDocument> parameters;
    std::vector<LayerDocument> layers;
    static void Describe(FieldBuilder<ControllerDocument>& f) {
        f.Field("parameters", &ControllerDocument::parameters)
            .Field("layers", &ControllerDocument::layers);
    }
};

// A missing clip is recorded as a fault and null is returned, so the caller can go on and FromJson
// rejects the controller at the end.
std::shared_ptr<AnimationClip> LoadClip(const std::string& path, ReadContext& ctx) {
    auto clip = Resources::Load<AnimationClip>(path);
    if (!clip) ctx.Fail("missing clip \"" + path + "\"");
    return clip;
}

// Converts one state and loads its clips. Faults go to the context and the state is returned even
// then, possibly incomplete, so the result may be used only if the context has not failed. The
// exit's target index stays -1 until FromJson resolves it.
AnimatorState BuildState(StateDocument& doc, ReadContext& ctx) {
    AnimatorState state;
    state.name = doc.name;
    state.speed = doc.speed;
    state.speedParameter = doc.speedParameter;
    if (doc.name.empty()) ctx.Fail("a state needs a name");
    const bool hasBlend = !doc.blend.motions.empty();
    // True when both are given or neither is. Returning here also guarantees at least one motion
    // in the blend branch, which reads the first one.
    if (hasBlend == !doc.clip.empty()) {
        ctx.Fail("a state plays either a \"clip\" or a \"blend\"");
        return state;
    }
    if (!doc.clip.empty()) {
        state.clip = LoadClip(doc.clip, ctx);
        state.loop = doc.hasLoop ? doc.loop : state.clip && state.clip->Loop();
    } else {
        if (doc.blend.parameter.empty()) ctx.Fail("a blend names its \"parameter\"");
        state.blendParameter = doc.blend.parameter;
        for (const auto& m : doc.blend.motions) {
            state.blend.push_back({LoadClip(m.clip, ctx), m.threshold});
        }
        // Animator::BlendWeights looks for neighbouring thresholds and relies on ascending order,
        // while a file may list motions in any order. Equal thresholds keep the file's order.
        std::stable_sort(
            state.blend.begin(), state.blend.end(),
            [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
        // Taken after the sort, so a blend inherits looping from the clip with the lowest
        // threshold, not from the one listed first.
        const auto& first = state.blend.front().clip;
        state.loop = doc.hasLoop ? doc.loop : first && first->Loop();
    }
    if (!doc.exit.to.empty()) {
        if (doc.exit.duration < 0.0f) ctx.Fail("an exit duration is not negative");
        state.exit = ExitTransition{doc.exit.to, -1, doc.exit.exitTime, doc.exit.duration};
    }
    return state;
}

}  // namespace

// Returns a complete controller, or null with `fault` set to the first fault found. Each layer is
// built in full before its names are resolved, since a state may exit to one that comes later in
// the file.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& document,
                                                                 const std::string& file,
                                                                 std::string& fault) {
    ReadContext ctx(file);
    ControllerDocument doc;
    FieldTraits<ControllerDocument>::Read(document, doc, ctx);
    // Skipped after a failed read, where an empty layer list may be only a result of the earlier
    // fault.
    if (!ctx.Failed() && doc.layers.empty()) ctx.Fail("a controller needs at least one layer");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = file;
    for (const auto& p : doc.parameters) {
        if (p.name.empty()) ctx.Fail("a parameter needs a name");
        controller->parameters.push_back({p.name, p.value});
    }
    // Stops after the first layer with a fault; the states within that layer are all still
    // checked.
    for (size_t l = 0; l < doc.layers.size() && !ctx.Failed(); ++l) {
        LayerDocument& ld = doc.layers[l];
        AnimatorLayer layer;
        layer.name = ld.name;
        layer.weight = ld.weight;
        for (size_t s = 0; s < ld.states.size(); ++s) {
            // Sets the place that the faults below are reported under, such as
            // layers[0].states[2].
            ctx.location.field = fmt::format("layers[{}].states[{}]", l, s);
            AnimatorState state = BuildState(ld.states[s], ctx);
            for (const auto& other : layer.states) {
                // Names must be unique within a layer because FindState returns the first match,
                // which would leave a second state out of reach. Different layers may use the same
                // name.
                if (other.name == state.name) ctx.Fail("a second state \"" + state.name + "\"");
            }
            layer.states.push_back(std::move(state));
        }
        ctx.location.field = fmt::format("layers[{}]", l);
        if (layer.states.empty()) ctx.Fail("a layer needs at least one state");
        // The layer has to be in the controller before the lookups below, because FindState
        // searches the controller's own list. From here on `layer` is moved from.
        controller->layers.push_back(std::move(layer));
        const int index = static_cast<int>(l);
        if (!ld.defaultState.empty()) {
            controller->layers.back().defaultState = controller->FindState(index, ld.defaultState);
            if (controller->layers.back().defaultState < 0) {
                ctx.Fail("no state \"" + ld.defaultState + "\" for the default state");
            }
        }
        // A second pass over the finished layer swaps each exit's name for an index. An exit can
        // lead only to a state of its own layer.
        for (size_t s = 0; s < controller->layers.back().states.size(); ++s) {
            auto& exit = controller->layers.back().states[s].exit;
            if (!exit) continue;
            exit->toState = controller->FindState(index, exit->to);
            ctx.location.field = fmt::format("layers[{}].states[{}].exit", l, s);
            if (exit->toState < 0) ctx.Fail("no state \"" + exit->to + "\" in the layer");
        }
    }
    if (ctx.Failed()) {
        fault = ctx.Faults().front();
        return nullptr;
    }
    return controller;
}

// Either step can fail, reading the file or building the controller, and both leave their message
// in the same `fault`, which is logged once here.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& fullPath) {
    std::string fault;
    auto document = ReadAnimationJson(fullPath, fault);
    std::shared_ptr<AnimatorController> controller;
    if (document) controller = FromJson(*document, AnimationAssetName(fullPath), fault);
    if (!controller) Log::Error(fault);
    return controller;
}

// Gives the position of the state in its layer, or -1 for an unknown name or a layer out of range,
// so callers can pass an unchecked layer.
int AnimatorController::FindState(int layer, std::string_view state) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

// Lists each clip once, in the order first met, even when several states share it. Animator::Bind
// relies on this to build one slot list per clip. Null clips are left out.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    auto add = [&out](const std::shared_ptr<AnimationClip>& clip) {
        if (clip && std::find(out.begin(), out.end(), clip) == out.end()) out.push_back(clip);
    };
    for (const auto& layer : layers) {
        for (const auto& state : layer.states) {
            add(state.clip);
            for (const auto& m : state.blend)
                add(m.clip);
        }
    }
    return out;
}

namespace {
// The comma expression registers the loader and then yields true, which gives the constant a
// value; the constant exists only so that the registration runs during static initialization.
[[maybe_unused]] const bool controllerLoader =
    (Resources::RegisterLoader<AnimatorController>({".json"}, &AnimatorController::Load), true);
}  // namespace

}  // namespace engine
