/*
 * Runs the states of a controller and writes the blended result to bound object properties. Each
 * step goes through four stages: the layers are made ready and the curves bound if needed, every
 * layer moves its playbacks and collects passed events, the pose is blended and written, and only
 * then are the events sent. Play, CrossFade and exit transitions all end in StartState, which
 * alone decides what a layer plays next. Time within a state is kept normalized and unwrapped, so
 * loops are counted and wrapping happens only when a curve is read. Swapping the controller
 * rebuilds the layers and forces a new binding, while parameter values carry over.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Clips shorter than a frame still take a frame to play, so normalized time stays finite.
constexpr double minimumDuration = 1.0 / 60.0;
// A run of events longer than this in one frame means a runaway speed; the rest are dropped.
constexpr int maximumLoopsPerStep = 64;
// Caps the states a layer fades out at once, so cross-fades that keep interrupting each other
// cannot grow the list without end.
constexpr size_t maximumFading = 8;

// Brings an angle into (-180, 180]: 270 becomes -90, and -180 becomes 180. The fmod result lies
// within one turn either way, so a single correction is enough.
float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The lower bound keeps StateDuration above zero, since Advance divides by it. A missing clip
// counts as one of the minimum length.
double ClipDuration(const AnimationClip* clip) {
    return clip ? std::max<double>(clip->Length(), minimumDuration) : minimumDuration;
}

}  // namespace

// Without a fade the current state has the full weight, so callers need no separate case. A fade
// of 0.5 s that has run for 0.2 s gives 0.4.
float Animator::LayerRun::Progress() const {
    if (fading.empty() || fadeDuration <= 0.0f) return 1.0f;
    return std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f);
}

// The layers are ready at once; the clips bind to the objects on the first step, so code may
// build the children after adding the animator.
void Animator::Awake() {
    Engine::Current().GetSystem<AnimationSystem>().Add(*this);
    EnsureReady();
}

// Clearing readyFor makes EnsureReady rebuild the layers even when the same controller is passed
// again; comparing pointers alone would skip the restart.
void Animator::SetController(std::shared_ptr<AnimatorController> value) {
    controller = std::move(value);
    readyFor = nullptr;
    EnsureReady();
}

// Brings the layers in line with the controller field, which may be assigned directly. Costs one
// pointer comparison when nothing changed, so the entry points can call it freely. A rebuild
// replaces the layers vector, so no reference to a LayerRun may be held across it.
bool Animator::EnsureReady() {
    if (!controller) {
        readyFor = nullptr;
        layers.clear();
        return false;
    }
    if (readyFor == controller.get()) return true;
    readyFor = controller.get();
    // Values set before the controller came keep theirs; the rest start at the declared values.
    for (const auto& p : controller->Parameters()) {
        if (!HasParameter(p.name)) parameters.push_back(p);
    }
    layers.clear();
    for (const auto& layer : controller->Layers()) {
        LayerRun run;
        run.weight = layer.weight;
        run.current.state = layer.defaultState;
        layers.push_back(std::move(run));
    }
    // The slots belong to the previous controller's clips, so the next Step has to bind again
    // before it samples.
    bound = false;
    return true;
}

// The rest pose is whatever the properties hold at this moment. Called in the middle of playback,
// it takes the pose last written as the new rest values.
void Animator::Rebind() {
    if (!EnsureReady()) return;
    Bind();
    bound = true;
}

// Gives each distinct path, component and property one slot in properties, and each clip a list of
// slots parallel to its bindings. Clips that animate the same property share its slot, which is
// what lets Sample blend them, and its rest value is read once.
void Animator::Bind() {
    properties.clear();
    clipSlots.clear();
    std::map<std::tuple<std::string, std::string, std::string>, int> bySlot;
    for (const auto& clip : controller->Clips()) {
        std::vector<int>& slots = clipSlots[clip.get()];
        for (const auto& b : clip->Bindings()) {
            const auto key = std::make_tuple(b.path, b.component, b.property);
            auto found = bySlot.find(key);
            if (found != bySlot.end()) {
                slots.push_back(found->second);
                continue;
            }
            // A binding that finds no target keeps -1. It is still stored in both places below, so
            // later clips do not look it up again and the clip's list stays aligned with its
            // bindings.
            int slot = -1;
            Transform* target = b.path.empty() ? &GetTransform() : GetTransform().Find(b.path);
            if (target == nullptr) {
                WarnOnce("path:" + b.path,
                         fmt::format("Animator on \"{}\": clip \"{}\" animates \"{}\", which is "
                                     "not below the object",
                                     GetGameObject().GetName(), clip->Name(), b.path));
            } else if (auto handle = AnimatedProperties::Bind(target->GetGameObject(), b.component,
                                                              b.property)) {
                BoundProperty bound;
                bound.rest = handle->get();
                // Keeps a blend between rest and curve on the short way round: a rest of 350 is
                // held as -10, so half-way to a key at 10 is 0 and not 180.
                if (handle->angle) bound.rest = WrapDegrees(bound.rest);
                bound.handle = std::move(*handle);
                slot = static_cast<int>(properties.size());
                properties.push_back(std::move(bound));
            } else {
                WarnOnce("component:" + b.path + ":" + b.component,
                         fmt::format("Animator on \"{}\": clip \"{}\" animates a {} on \"{}\", "
                                     "which has none",
                                     GetGameObject().GetName(), clip->Name(), b.component,
                                     b.path.empty() ? GetGameObject().GetName() : b.path));
            }
            bySlot[key] = slot;
            slots.push_back(slot);
        }
    }
}

// Returns a layer that is sure to contain the state, or -1 after a warning. A layer given
// explicitly is the only one searched; a negative one takes the lowest layer with a state of that
// name.
int Animator::ResolveLayer(std::string_view state, int layer) {
    if (!EnsureReady()) {
        WarnOnce("controller",
                 fmt::format("Animator on \"{}\" has no controller", GetGameObject().GetName()));
        return -1;
    }
    if (layer >= 0) {
        if (controller->FindState(layer, state) >= 0) return layer;
    } else {
        for (int l = 0; l < LayerCount(); ++l) {
            if (controller->FindState(l, state) >= 0) return l;
        }
    }
    WarnOnce("state:" + std::string(state),
             fmt::format("Animator on \"{}\": no state \"{}\"", GetGameObject().GetName(), state));
    return -1;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int l = ResolveLayer(state, layer);
    if (l < 0) return false;
    // Zero seconds makes StartState switch at once, which also restarts the state if it is already
    // playing.
    StartState(l, controller->FindState(l, state), 0.0f, normalizedTime);
    return true;
}

bool Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
    const int l = ResolveLayer(state, layer);
    if (l < 0) return false;
    StartState(l, controller->FindState(l, state), seconds, normalizedTime);
    return true;
}

// Expects a layer and state index that have been resolved already. Without a usable fade time it
// drops every fade and switches at once; otherwise it moves the current playback into the fading
// list and begins a new one at progress 0.
void Animator::StartState(int layer, int state, float seconds, float normalizedTime) {
    LayerRun& run = layers[static_cast<size_t>(layer)];
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        run.fading.clear();
        run.current = Playback{state, normalizedTime};
        run.fadeDuration = 0.0f;
        run.fadeElapsed = 0.0f;
        return;
    }
    // Applies only while a fade is running. Once the state plays alone, asking for it again
    // cross-fades from its present position to a fresh start of the same state.
    if (run.current.state == state && !run.fading.empty()) return;
    // Everything the layer shows now fades out together, each from the weight it has now, so
    // a cross-fade that interrupts another one does not jump.
    const float progress = run.Progress();
    // Example: a fade from A to B is at 0.25 when C is asked for. A keeps 0.75 and B gets 0.25, so
    // they still sum to 1; half-way into C they weigh 0.375 and 0.125 against 0.5.
    for (Playback& p : run.fading)
        p.fadeFrom *= 1.0f - progress;
    run.current.fadeFrom = progress;
    run.fading.push_back(run.current);
    // Also removes a state that was never seen: if B and then C are requested before any step, B
    // has weight 0 and only A fades into C.
    std::erase_if(run.fading, [](const Playback& p) { return p.fadeFrom <= 1e-4f; });
    if (run.fading.size() > maximumFading) {
        // The oldest entries go first. Their weight is not handed to the others; Sample fills the
        // gap from the lower layers or the rest pose.
        run.fading.erase(run.fading.begin(),
                         run.fading.begin() + static_cast<long>(run.fading.size() - maximumFading));
    }
    run.current = Playback{state, normalizedTime};
    run.fadeDuration = seconds;
    run.fadeElapsed = 0.0f;
}

// EnsureReady comes first so that the controller's declared parameters are in the list before the
// search. With no controller yet, the value is stored without a warning and survives when one
// arrives.
void Animator::SetFloat(std::string_view name, float value) {
    EnsureReady();
    for (auto& p : parameters) {
        if (p.name == name) {
            p.value = value;
            return;
        }
    }
    if (controller) {
        WarnOnce("parameter:" + std::string(name),
                 fmt::format("Animator on \"{}\": parameter \"{}\" is not declared",
                             GetGameObject().GetName(), name));
    }
    parameters.push_back({std::string(name), value});
}

// An unknown name reads as 0, so a state whose speedParameter was never set or declared stands
// still.
float Animator::GetFloat(std::string_view name) const {
    for (const auto& p : parameters) {
        if (p.name == name) return p.value;
    }
    return 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters.begin(), parameters.end(),
                       [name](const auto& p) { return p.name == name; });
}

int Animator::GetLayerIndex(std::string_view name) const {
    if (!controller) return -1;
    const auto& ls = controller->Layers();
    for (size_t i = 0; i < ls.size(); ++i) {
        if (ls[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Making the layers ready first lets a weight be set before the first step. A bad index or a
// non-finite weight leaves everything as it was.
void Animator::SetLayerWeight(int layer, float weight) {
    EnsureReady();
    if (layer < 0 || layer >= LayerCount() || !std::isfinite(weight)) return;
    layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return layers[static_cast<size_t>(layer)].weight;
}

// Turns a playback's index into its state, or null when the index does not fit the controller the
// layers were built for. The pointer leads into the controller, so it must not outlive it.
const AnimatorState* Animator::StateOf(int layer, const Playback& p) const {
    // The controller may have been swapped through the field since the layers were made.
    if (!controller || readyFor != controller.get() || layer < 0 ||
        layer >= static_cast<int>(controller->Layers().size())) {
        return nullptr;
    }
    const auto& states = controller->Layers()[static_cast<size_t>(layer)].states;
    if (p.state < 0 || p.state >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<size_t>(p.state)];
}

std::string Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount() || !controller) return "";
    const AnimatorState* s = StateOf(layer, layers[static_cast<size_t>(layer)].current);
    return s ? s->name : "";
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return false;
    return !layers[static_cast<size_t>(layer)].fading.empty();
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return static_cast<float>(layers[static_cast<size_t>(layer)].current.normalized);
}

// Adds up every playback of the state, because one state can be both current and fading: going
// from A to B and back to A leaves A in both places.
float Animator::StateWeight(std::string_view state, int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    const LayerRun& run = layers[static_cast<size_t>(layer)];
    const float progress = run.Progress();
    float weight = 0.0f;
    const AnimatorState* current = StateOf(layer, run.current);
    if (current && current->name == state) weight += progress;
    for (const Playback& p : run.fading) {
        const AnimatorState* s = StateOf(layer, p);
        if (s && s->name == state) weight += p.fadeFrom * (1.0f - progress);
    }
    return weight;
}

// Needs at least one motion, in ascending threshold order; the callers test IsBlend first. The
// weights sum to 1.
void Animator::BlendWeights(const AnimatorState& state, std::vector<float>& out) const {
    // A 1D blend: the two clips whose thresholds bracket the parameter share the weight; outside
    // the thresholds the nearest clip plays alone.
    const auto& m = state.blend;
    out.assign(m.size(), 0.0f);
    const float x = GetFloat(state.blendParameter);
    // Written as a negation so that a NaN parameter also ends up here and plays the first clip.
    if (!(x > m.front().threshold)) {
        out.front() = 1.0f;
        return;
    }
    if (x >= m.back().threshold) {
        out.back() = 1.0f;
        return;
    }
    for (size_t i = 0; i + 1 < m.size(); ++i) {
        const float a = m[i].threshold;
        const float b = m[i + 1].threshold;
        // With thresholds 0, 2 and 6, a parameter of 3 gives t = 0.25 and weights 0, 0.75 and
        // 0.25. Two equal thresholds can never satisfy this test, so the division is never by
        // zero.
        if (x >= a && x < b) {
            const float t = (x - a) / (b - a);
            out[i] = 1.0f - t;
            out[i + 1] = t;
            return;
        }
    }
}

// A blend's length is the weighted mean of its clips' lengths: 1 s at 0.75 and 2 s at 0.25 give
// 1.25 s. All its clips share one normalized time, which keeps their cycles in step while the
// parameter changes.
double Animator::StateDuration(const AnimatorState& state) const {
    if (!state.IsBlend()) return ClipDuration(state.clip.get());
    std::vector<float> w;
    BlendWeights(state, w);
    double duration = 0.0;
    for (size_t i = 0; i < w.size(); ++i)
        duration += w[i] * ClipDuration(state.blend[i].clip.get());
    return std::max(duration, minimumDuration);
}

// Multiplies the state's, the animator's and the parameter's speed. A negative product plays the
// state backward; a non-finite one stops it.
float Animator::StateSpeed(const AnimatorState& state) const {
    float s = state.speed * speed;
    if (!state.speedParameter.empty()) s *= GetFloat(state.speedParameter);
    return std::isfinite(s) ? s : 0.0f;
}

// All layers advance before the single Sample, so the pose shows every layer at the same moment.
// Events wait until the end because a receiver may change the states or destroy the object.
void Animator::Step(float dt) {
    if (!EnsureReady()) return;
    if (!bound) Rebind();
    // Backward play comes from a negative speed, not from dt. A step of 0 still writes the pose.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    std::vector<PendingEvent> events;
    for (int l = 0; l < LayerCount(); ++l)
        Advance(l, dt, events);
    Sample();
    Dispatch(events);
}

// Moves the layer's playbacks, then its fade, then tests for the exit. Fading states keep moving
// but call no events. The layer's weight plays no part here, so a layer at weight 0 still runs and
// still calls its events.
void Animator::Advance(int layer, float dt, std::vector<PendingEvent>& events) {
    LayerRun& run = layers[static_cast<size_t>(layer)];
    auto advance = [&](Playback& p) -> double {
        const AnimatorState* state = StateOf(layer, p);
        if (state == nullptr) return p.normalized;
        const double before = p.normalized;
        const double delta = dt * StateSpeed(*state) / StateDuration(*state);
        if (std::isfinite(delta)) p.normalized += delta;
        return before;
    };
    for (Playback& p : run.fading)
        advance(p);
    const double before = advance(run.current);
    const AnimatorState* current = StateOf(layer, run.current);
    if (current) CollectEvents(*current, before, run.current.normalized, events);

    // A fade follows the animator's speed only, not the state's own speed or its parameter, and it
    // never runs backward.
    const float fadeSpeed = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    run.fadeElapsed += dt * fadeSpeed;
    if (run.Progress() >= 1.0f) run.fading.clear();

    // exitTime is compared with unwrapped time, so 2.0 lets a looping state play twice. exitDone
    // stops the exit from being requested again by the same playback; StartState creates a new
    // playback with the flag cleared.
    if (current && current->exit && !run.current.exitDone &&
        run.current.normalized >= current->exit->exitTime) {
        run.current.exitDone = true;
        StartState(layer, current->exit->toState, current->exit->duration, 0.0f);
    }
}

// Finds the events between two normalized times. An event exactly at the start of the span counts
// and one at its end waits for the next step, so consecutive steps do not call it twice.
void Animator::CollectEvents(const AnimatorState& state, double from, double to,
                             std::vector<PendingEvent>& events) const {
    if (to == from) return;
    // A blend calls the events of its strongest clip only, so an event every clip of the blend
    // carries (a take-off) is called once.
    const AnimationClip* clip = state.clip.get();
    if (state.IsBlend()) {
        std::vector<float> w;
        BlendWeights(state, w);
        const size_t strongest =
            static_cast<size_t>(std::max_element(w.begin(), w.end()) - w.begin());
        clip = state.blend[strongest].clip.get();
    }
    if (clip == nullptr || clip->Events().empty()) return;
    const bool forward = to > from;
    const double lo = forward ? from : to;
    const double hi = forward ? to : from;
    const double length = clip->Length();
    const size_t firstNew = events.size();
    for (const ClipEvent& e : clip->Events()) {
        const double at = length > 0.0 ? e.time / length : 0.0;
        // Forward, an event is passed when at + k lies in [from, to); backward, in (to, from].
        double first = state.loop ? std::ceil(lo - at) : 0.0;
        // Looping example: an event at 0.5 and a step from 0.9 to 2.6 give first = 1 and last = 2,
        // so it is passed at 1.5 and 2.5.
        double last = state.loop ? std::ceil(hi - at) - 1.0 : 0.0;
        if (!forward && state.loop) {
            first = std::floor(lo - at) + 1.0;
            last = std::floor(hi - at);
        }
        first = std::max(first, last - maximumLoopsPerStep);
        for (double k = first; k <= last; k += 1.0) {
            const double t = at + k;
            // Decides alone for states that do not loop, where k is just 0. Their time runs on
            // past 1, so an event at the very end of the clip is still passed.
            const bool passed = forward ? (t >= lo && t < hi) : (t > lo && t <= hi);
            if (passed) events.push_back({e.function, e.argument, clip->Name(), t});
        }
    }
    // In the order they are passed, also when one step runs through several loops.
    std::stable_sort(events.begin() + static_cast<long>(firstNew), events.end(),
                     [forward](const PendingEvent& a, const PendingEvent& b) {
                         return forward ? a.at < b.at : a.at > b.at;
                     });
}

// Adds one clip's curves, scaled by weight, to the layer's sums. A looping time of 2.25 reads the
// curve at 0.25 and -0.25 reads it at 0.75; otherwise the time holds at the first or last pose.
void Animator::AddClip(const AnimationClip& clip, bool loop, double normalized, float weight) {
    auto slots = clipSlots.find(&clip);
    if (slots == clipSlots.end()) return;
    const double wrapped =
        loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
    const float time = static_cast<float>(wrapped * clip.Length());
    const auto& bindings = clip.Bindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const int slot = slots->second[i];
        if (slot < 0) continue;
        const size_t k = static_cast<size_t>(slot);
        accum[k] += weight * bindings[i].curve.Evaluate(time);
        accumWeight[k] += weight;
        touched[k] = 1;
    }
}

// Works on the layers from the bottom up, each blending over the values left by those before it,
// and writes the properties once at the end. Properties that no playing state animates are left
// alone.
void Animator::Sample() {
    const size_t n = properties.size();
    values.assign(n, 0.0f);
    written.assign(n, 0);
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerRun& run = layers[static_cast<size_t>(l)];
        if (!(run.weight > 0.0f)) continue;
        accum.assign(n, 0.0f);
        accumWeight.assign(n, 0.0f);
        touched.assign(n, 0);
        const float progress = run.Progress();
        auto add = [&](const Playback& p, float weight) {
            const AnimatorState* state = StateOf(l, p);
            if (state == nullptr || weight < 0.0f) return;
            if (!state->IsBlend()) {
                if (state->clip) AddClip(*state->clip, state->loop, p.normalized, weight);
                return;
            }
            BlendWeights(*state, blendScratch);
            for (size_t i = 0; i < state->blend.size(); ++i) {
                if (state->blend[i].clip) {
                    AddClip(*state->blend[i].clip, state->loop, p.normalized,
                            weight * blendScratch[i]);
                }
            }
        };
        add(run.current, progress);
        for (const Playback& p : run.fading)
            add(p, p.fadeFrom * (1.0f - progress));
        // Every property a playing state animates is written, even by a clip at weight 0 in a
        // blend or a fade; the weight the layer's states leave free goes to what lies below:
        // the lower layers, or the rest pose.
        for (size_t s = 0; s < n; ++s) {
            if (!touched[s]) continue;
            const float below = written[s] ? values[s] : properties[s].rest;
            // Example: a value of 10 at weight 0.4 over 5 below gives 4 + 0.6 * 5 = 7. At a layer
            // weight of 0.5 the result is then 6. Sums of 1 or more are divided out instead.
            const float mine = accumWeight[s] >= 1.0f ? accum[s] / accumWeight[s]
                                                      : accum[s] + (1.0f - accumWeight[s]) * below;
            // The cap covers weights taken straight from the controller, which have not passed
            // through the clamp in SetLayerWeight.
            values[s] = below + (mine - below) * std::min(run.weight, 1.0f);
            written[s] = 1;
        }
    }
    for (size_t s = 0; s < n && s < properties.size(); ++s) {
        if (!written[s] || !properties[s].handle.owner) continue;
        properties[s].handle.set(values[s]);
    }
}

void Animator::Dispatch(const std::vector<PendingEvent>& events) {
    Ref<Animator> self(this);
    for (const PendingEvent& p : events) {
        // Checked before each event, since the receiver of the previous one may have destroyed
        // this animator or its object.
        if (!self || !engine::IsLiving(&GetGameObject())) return;
        if (!SendMessage(GetGameObject(), p.function, p.argument)) {
            WarnOnce("event:" + p.function,
                     fmt::format("Animation event \"{}\" of clip \"{}\" has no receiver on \"{}\"",
                                 p.function, p.clip, GetGameObject().GetName()));
        }
    }
}

// The keys are never cleared, so a problem is logged once per animator, even across rebinds. Their
// prefixes keep a state and a parameter of the same name apart.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (warned.insert(key).second) Log::Warning(text);
}

WRECKWAY_REGISTER_COMPONENT(Animator)

}  // namespace engine
