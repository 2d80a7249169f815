/*
 * Runs the game: owns the objects, scenes and systems and moves them on one frame at a time. Frame
 * sets the clocks, runs the fixed steps, the waiting Starts, the updates, the routines and the
 * late updates, then lets the systems render; queued destruction and scene loads wait until after
 * that. Objects enter through CreateObject, or as a whole template tree through Adopt, and their
 * components go into flat lists that the passes walk. Removing one empties its slot, and Compact
 * closes the gaps at the end of the frame. Hooks may call back into the engine, so loops go by
 * index, flags change before a hook is called, and conditions are checked again after it.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"

namespace engine {
namespace {
Engine* current = nullptr;

// Visits a parent before its children. The child list is copied after f has run, so children that
// f adds to this object are visited too.
template <class F>
void PreOrder(GameObject& object, F&& f) {
    f(object);
    // Hooks may reparent or create children: walk a copy.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        PreOrder(child->GetGameObject(), f);
}
}  // namespace

// Engines nest: the newest becomes current and remembers the one before it, which the destructor
// puts back. They must therefore be destroyed in the reverse order of their creation.
Engine::Engine()
    : routines(std::make_unique<RoutineRunner>()),
      activeScene(new Scene("Untitled", -1, Scene::Kind::regular)),
      persistentScene(new Scene("DontDestroyOnLoad", -1, Scene::Kind::persistent)),
      templateStore(new Scene("Templates", -1, Scene::Kind::templates)),
      previous(current) {
    current = this;
    TimeState::current = &time;
}

Engine::~Engine() {
    Shutdown();
    routines->Clear();
    // Objects go before the systems they registered with.
    objects.clear();
    // The raw pointers go before their owners, so a system's destructor finds no dangling entry in
    // the ordered list.
    orderedSystems.clear();
    ++systemsChanges;
    systems.clear();
    current = previous;
    TimeState::current = previous ? &previous->time : nullptr;
}

// Requires a living engine; CurrentOrNull is for callers that cannot be sure of one.
Engine& Engine::Current() {
    return *current;
}
Engine* Engine::CurrentOrNull() {
    return current;
}

// One system per type: a second of the same type replaces and destroys the first. The raw pointer
// is taken before the move, and the old one leaves the ordered list while it still exists.
void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    auto old = systems.find(type);
    if (old != systems.end()) {
        orderedSystems.erase(
            std::remove(orderedSystems.begin(), orderedSystems.end(), old->second.get()),
            orderedSystems.end());
    }
    // Counted before and after: the old one's destruction may look systems up.
    ++systemsChanges;
    systems[type] = std::move(system);
    ++systemsChanges;
    orderedSystems.push_back(raw);
    // Stable, so systems of equal Order run in the order they were added; a replacement goes
    // behind its equals.
    std::stable_sort(orderedSystems.begin(), orderedSystems.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------------------------------------
// The frame

template <class F>
void Engine::ForEachRunning(unsigned char hook, F&& f) {
    // Each hook has its own list; a behaviour whose class lacks the hook leaves that list after
    // its first (empty) call. Behaviours added during the pass have not started yet and are
    // skipped by the check.
    std::vector<Behaviour*>& list = HookList(hook);
    constexpr size_t ahead = 8;  // the behaviours live all over the heap: fetch them early
    // The size is read again on each turn and the list is indexed, because a hook may add
    // behaviours and make the vector move its storage.
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + ahead < list.size() && list[i + ahead] != nullptr)
            __builtin_prefetch(list[i + ahead]);
        Behaviour* b = list[i];
        if (b == nullptr || !b->startCalled || !b->enableCalled) continue;
        f(*b);
        // The base version of a hook clears its bit, so an override that calls the base version
        // also loses further calls. The slot is emptied, not erased, because erasing would shift
        // the entries that listSlots of other behaviours point at.
        if (!(b->hooks & hook) && i < list.size() && list[i] == b) {
            list[i] = nullptr;
            needsCompact = true;
        }
    }
}

std::vector<Behaviour*>& Engine::HookList(unsigned char hook) {
    switch (hook) {
        case Behaviour::hook_fixed_update:
            return fixedUpdateList;
        case Behaviour::hook_late_update:
            return lateUpdateList;
        default:
            return updateList;
    }
}

// The index k means the same list in listSlots and in BehaviourLists; ForgetComponent and Compact
// depend on that match. Nothing checks for an earlier listing, so a behaviour must be listed once.
void Engine::ListBehaviour(Behaviour& b) {
    const auto lists = BehaviourLists();
    for (size_t k = 0; k < lists.size(); ++k) {
        b.listSlots[k] = lists[k]->size();
        lists[k]->push_back(&b);
    }
}

void Engine::ListComponent(Component& component) {
    component.engineSlot = components.size();
    components.push_back(&component);
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    // A copy: a system may be created while the others run (its first hook comes next time).
    const std::vector<EngineSystem*> current = orderedSystems;
    for (EngineSystem* s : current)
        f(*s);
}

void Engine::Frame(float unscaledDelta) {
    // Systems are copied: one may be created during the frame.
    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    // While paused the systems still get BeginFrame, but clocks, hooks, queued destruction and
    // scene loads all wait.
    if (paused) return;
    // Written as a negation so that NaN, which fails every comparison, becomes zero as a negative
    // delta does.
    if (!(unscaledDelta >= 0.0f)) unscaledDelta = 0.0f;

    ++time.frameCount;
    time.unscaledDeltaTime = unscaledDelta;
    // Real time takes the whole delta, while game time gets it clamped to maximumDelta and scaled,
    // so the two drift apart after a long hitch.
    time.realTime += unscaledDelta;
    // A held clock lets the frame run for the interface without moving the game on.
    time.deltaTime =
        time.held ? 0.0f : std::min(unscaledDelta, TimeState::maximumDelta) * time.timeScale;
    time.gameTime += time.deltaTime;
    // Play time ignores both the clamp and the time scale; it stands still only while the clock is
    // held.
    if (!time.held) time.playTime += unscaledDelta;

    // Fixed steps come before the Starts, so a behaviour started in this frame gets its first
    // FixedUpdate in a later one, but its Update already in this one. A held clock adds nothing to
    // the accumulator, so no step runs.
    RunFixedSteps();
    RunStarts();
    // While the clock is held only the interface's behaviours have frames: the game's own read
    // what the last frame left and would act on it again, so a paused game would not stand still.
    const bool held = time.held;
    const auto running = [held](const Behaviour& b) {
        return !held || b.GetGameObject().IsInterfaceElement();
    };
    ForEachRunning(Behaviour::hook_update, [&](Behaviour& b) {
        if (running(b)) b.Update();
    });
    routines->StepFrame(time.gameTime, time.realTime);
    ForEachSystem([&](EngineSystem& s) { s.Animate(time.deltaTime); });
    ForEachRunning(Behaviour::hook_late_update, [&](Behaviour& b) {
        if (running(b)) b.LateUpdate();
    });
    ForEachSystem([&](EngineSystem& s) { s.Render(); });
    routines->StepEndOfFrame();
    // Destruction waits until the passes and Render are over. It comes before the load, so what
    // was due in the old scene is gone before that scene is swapped out.
    ProcessDestroyQueue();
    ProcessPendingLoad();
    ForEachSystem([&](EngineSystem& s) { s.EndFrame(); });
    // Last, because it moves entries and rewrites slots, which would upset a pass still walking
    // the lists.
    Compact();
}

// Turns frame time into whole steps of fixedDelta and carries the rest over. With a fixedDelta of
// 0.02, say, a frame of 0.05 runs two steps and leaves 0.01 for the next.
void Engine::RunFixedSteps() {
    time.accumulator += time.deltaTime;
    int steps = 0;
    // The tolerance lets a step run when rounding left the sum a hair short. The accumulator can
    // then end slightly below zero, which the next frame makes up.
    while (time.accumulator >= TimeState::fixedDelta - 1e-7) {
        if (steps == TimeState::maxStepsPerFrame) {
            // Too far behind: drop the backlog instead of spiralling.
            time.accumulator = 0.0;
            break;
        }
        time.inFixedStep = true;
        // Moved on before the hooks, so they see the time of the step they are in. Behaviours go
        // first, then the systems, then the routines that wait for a fixed step.
        time.fixedTime += TimeState::fixedDelta;
        ForEachRunning(Behaviour::hook_fixed_update, [](Behaviour& b) { b.FixedUpdate(); });
        ForEachSystem([&](EngineSystem& s) { s.FixedStep(TimeState::fixedDelta); });
        routines->StepFixed();
        time.inFixedStep = false;
        time.accumulator -= TimeState::fixedDelta;
        ++steps;
    }
}

// The queued flag keeps a behaviour that is disabled and enabled again before its Start from being
// listed twice.
void Engine::QueueStart(Behaviour& behaviour) {
    if (behaviour.startCalled || behaviour.startQueued) return;
    behaviour.startQueued = true;
    pendingStarts.emplace_back(&behaviour);
}

void Engine::RunStarts() {
    std::vector<Ref<Behaviour>> batch;
    // The queue is swapped out first: a Start that creates or enables behaviours fills the fresh
    // queue, and those start in the next frame.
    batch.swap(pendingStarts);
    for (auto& ref : batch) {
        Behaviour* b = ref.Get();
        if (b == nullptr) continue;
        // Cleared even when Start is skipped below. A behaviour disabled while it waited can then
        // be queued again once it is enabled.
        b->startQueued = false;
        if (b->startCalled || !b->enableCalled) continue;
        b->startCalled = true;
        b->Start();
    }
}

void Engine::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    for (size_t i = 0; i < behaviours.size(); ++i) {
        // Goes by awakeCalled, so behaviours that are disabled or inactive now are told too, as
        // long as they were awake once.
        if (Behaviour* b = behaviours[i]; b && b->awakeCalled) b->OnApplicationPause(value);
    }
    ForEachSystem([&](EngineSystem& s) { s.OnPause(value); });
}

void Engine::Shutdown() {
    // Runs once; the destructor calls it again after an explicit shutdown, and that call does
    // nothing.
    if (shutDown) return;
    shutDown = true;
    for (size_t i = 0; i < behaviours.size(); ++i) {
        if (Behaviour* b = behaviours[i]; b && b->awakeCalled) b->OnApplicationQuit();
    }
    for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
        // DestroyNow takes the root off the list, which ends the loop. Looking at the list afresh
        // on each turn also catches roots that a hook creates during the teardown.
        while (!scene->roots.empty())
            DestroyNow(*scene->roots.back());
    }
    // From here on Destroy acts at once instead of queueing, since no frame will come to empty the
    // queue.
    playing = false;
    while (!templateStore->roots.empty())
        DestroyNow(*templateStore->roots.back());
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(std::string name, Scene& scene) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    // The map owns the object under its own address, so erasing that key in DestroyTree is what
    // frees it.
    objects.emplace(raw, std::move(object));
    raw->scene = &scene;
    scene.roots.push_back(raw);
    // Objects in the template store stay out of the engine's lists until Adopt registers them, so
    // the passes do not see them.
    if (!scene.IsTemplateStore()) {
        ListComponent(*raw->transform);
        NoteTreeChanged();
    }
    return raw;
}

void Engine::OnAttached(Component& component) {
    ListComponent(component);
    NoteTreeChanged();
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour == nullptr) return;
    ListBehaviour(*behaviour);
    // On an inactive object nothing more happens now; ActivateTree gives the behaviour its Awake
    // when the object becomes active.
    if (!component.GetGameObject().ActiveInHierarchy()) return;
    behaviour->awakeCalled = true;
    behaviour->Awake();
    // Awake may have destroyed or disabled the behaviour, deactivated its object, or already
    // brought on OnEnable by toggling it, so each condition is checked again.
    if (IsLiving(behaviour) && behaviour->enabled && !behaviour->enableCalled &&
        component.GetGameObject().ActiveInHierarchy()) {
        behaviour->enableCalled = true;
        behaviour->OnEnable();
        QueueStart(*behaviour);
    }
}

// Lists a whole tree without running a hook. The tree must not be listed yet, or its components
// would appear twice.
void Engine::RegisterTree(GameObject& object) {
    NoteTreeChanged();
    PreOrder(object, [this](GameObject& go) {
        for (auto& c : go.components) {
            ListComponent(*c);
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) ListBehaviour(*b);
        }
    });
}

void Engine::ActivateTree(GameObject& object) {
    NoteActivationChanged();
    // A hook below may destroy the object itself; the reference then turns empty, which stops the
    // loop and the descent into the children.
    Ref<GameObject> self(&object);
    // Awake and OnEnable run as a pair for one component before the next gets its turn, so an
    // Awake cannot count on later components being awake. Components added by a hook are reached
    // by the index loop, where the flags prevent a second call.
    for (size_t i = 0; i < object.components.size() && self; ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.components[i].get());
        if (b == nullptr) continue;
        Ref<Behaviour> ref(b);
        if (!b->awakeCalled) {
            b->awakeCalled = true;
            b->Awake();
        }
        if (ref && self && object.ActiveInHierarchy() && b->enabled && !b->enableCalled) {
            b->enableCalled = true;
            b->OnEnable();
            QueueStart(*b);
        }
    }
    // If a hook switched the object off, its children must not wake under an inactive parent.
    if (!self || !object.ActiveInHierarchy()) return;
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) {
        if (IsLiving(child) && child->GetGameObject().activeSelf) {
            ActivateTree(child->GetGameObject());
        }
    }
}

void Engine::DeactivateTree(GameObject& object) {
    NoteActivationChanged();
    for (size_t i = 0; i < object.components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.components[i].get());
        if (b == nullptr) continue;
        // Routines stop even on a disabled behaviour, whose OnDisable is not called again. It
        // stays in the hook lists, where the passes skip it because enableCalled is false.
        routines->StopAll(b);
        if (b->enableCalled) {
            b->enableCalled = false;
            b->OnDisable();
        }
    }
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) {
        if (IsLiving(child) && child->GetGameObject().activeSelf) {
            DeactivateTree(child->GetGameObject());
        }
    }
}

// Moves a template tree into the game, under a parent or as a root of a scene. With a parent the
// scene argument is not used; without either, the active scene takes it.
void Engine::Adopt(GameObject& root, Transform* parent, Scene* scene) {
    if (!root.IsTemplate() || root.GetTransform().Parent() != nullptr) {
        Log::Error("Only a template root can be adopted into a scene");
        return;
    }
    templateStore->RemoveRoot(&root);
    root.scene = nullptr;
    if (parent != nullptr) {
        root.transform->parent = parent;
        parent->children.push_back(root.transform);
    } else {
        Scene* target = scene ? scene : activeScene.get();
        root.scene = target;
        target->roots.push_back(&root);
    }
    // The links to parent or scene must stand before this, since ActiveInHierarchy depends on the
    // parents. Listing the whole tree before activating it means the first Awake already finds
    // every part listed. An inactive root is listed but not woken.
    RegisterTree(root);
    if (root.ActiveInHierarchy()) ActivateTree(root);
}

void Engine::Destroy(Object& object, float delay) {
    // Outside play the delay is ignored.
    if (!playing) {
        DestroyNow(object);
        return;
    }
    if (delay <= 0.0f) object.destroyPending = true;
    // The due time is in game time, so a held clock stops the countdown. At game time 10 a delay
    // of 2.5 falls due at 12.5; a negative delay counts as zero.
    destroyQueue.push_back({Ref<Object>(&object), time.gameTime + std::max(0.0f, delay)});
}

void Engine::ProcessDestroyQueue() {
    std::vector<DelayedDestroy> due;
    std::vector<DelayedDestroy> later;
    for (auto& d : destroyQueue) {
        (d.at <= time.gameTime ? due : later).push_back(std::move(d));
    }
    // The member is replaced before anything is destroyed, so a Destroy called from a hook lands
    // in the new queue and waits for the next frame.
    destroyQueue = std::move(later);
    for (auto& d : due) {
        // Empty when the object went earlier, for instance because it was queued twice or its
        // parent was destroyed first.
        if (Object* o = d.object.Get()) DestroyNow(*o);
    }
}

// The slots make this constant time: a scene of many objects is torn down in time linear in them.
void Engine::ForgetComponent(Component& component) {
    NoteTreeChanged();
    // An unlisted component, such as one in a template, has noSlot, which is larger than any list
    // and fails the bound check. The pointer comparison rejects a slot that now belongs to
    // another.
    if (component.engineSlot < components.size() &&
        components[component.engineSlot] == &component) {
        components[component.engineSlot] = nullptr;
    }
    component.engineSlot = Component::noSlot;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        const auto lists = BehaviourLists();
        for (size_t k = 0; k < lists.size(); ++k) {
            std::vector<Behaviour*>& list = *lists[k];
            if (b->listSlots[k] < list.size() && list[b->listSlots[k]] == b) {
                list[b->listSlots[k]] = nullptr;
            }
            b->listSlots[k] = Component::noSlot;
        }
        routines->StopAll(b);
    }
    needsCompact = true;
}

void Engine::DestroyNow(Object& object) {
    // Makes a second call for an object already marked dead do nothing.
    if (!object.IsLiving()) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyTree(*go);
        return;
    }
    auto& component = static_cast<Component&>(object);
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("Destroying the transform component is not permitted; destroy the object");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        // OnDisable or OnDestroy may destroy this same component again. The reference shows that,
        // and the rest is then skipped because the inner call has done it.
        Ref<Behaviour> ref(b);
        if (b->enableCalled) {
            b->enableCalled = false;
            b->OnDisable();
        }
        if (ref && b->awakeCalled) b->OnDestroy();
        if (!ref) return;
    }
    // Must come before the erase below: forgetting needs the component's type and slots, and the
    // erase frees it. The owner is fetched before that for the same reason.
    ForgetComponent(component);
    component.MarkDead();
    GameObject& owner = component.GetGameObject();
    auto& list = owner.components;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyTree(GameObject& root) {
    Ref<GameObject> rootRef(&root);
    // Hooks first, while the whole tree is intact.
    if (!root.IsTemplate()) {
        // Parents get their hooks before their children. A template tree is freed without hooks.
        PreOrder(root, [this](GameObject& go) {
            go.destroyPending = true;
            for (size_t i = 0; i < go.components.size(); ++i) {
                auto* b = dynamic_cast<Behaviour*>(go.components[i].get());
                if (b == nullptr) continue;
                routines->StopAll(b);
                if (b->enableCalled) {
                    b->enableCalled = false;
                    b->OnDisable();
                }
                if (b->awakeCalled) b->OnDestroy();
            }
        });
    }
    // A hook may have destroyed the root in a nested call, which then did the rest of the work.
    if (!rootRef) return;
    // Detach the tree, then free it.
    Transform& t = root.GetTransform();
    if (t.parent) {
        auto& siblings = t.parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t.parent = nullptr;
    } else if (root.scene) {
        root.scene->RemoveRoot(&root);
        root.scene = nullptr;
    }
    std::vector<GameObject*> tree;
    // Collected again after the hooks, so that objects they added to the tree are freed with it.
    PreOrder(root, [&](GameObject& go) { tree.push_back(&go); });
    // The whole tree is forgotten and marked dead before any of it is freed, so no part still
    // counts as living while its relatives disappear.
    for (GameObject* go : tree) {
        for (auto& c : go->components) {
            ForgetComponent(*c);
            c->MarkDead();
        }
        go->MarkDead();
    }
    // Reverse order frees children before parents: a root A with child B and grandchild C was
    // collected as A, B, C and goes as C, B, A.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        objects.erase(*it);
}

void Engine::Compact() {
    if (!needsCompact) return;
    needsCompact = false;
    size_t kept = 0;
    // Closes the gaps in place and keeps the order: A, empty, C becomes A, C, and the slot of C
    // changes from 2 to 1. The write position cannot overtake the read position.
    for (Component* c : components) {
        if (c == nullptr) continue;
        c->engineSlot = kept;
        components[kept++] = c;
    }
    components.resize(kept);
    const auto lists = BehaviourLists();
    for (size_t k = 0; k < lists.size(); ++k) {
        std::vector<Behaviour*>& list = *lists[k];
        kept = 0;
        for (Behaviour* b : list) {
            if (b == nullptr) continue;
            b->listSlots[k] = kept;
            list[kept++] = b;
        }
        list.resize(kept);
    }
}

// Looks at the object alone; a behaviour's enabled flag plays no part.
bool Engine::IsComponentActive(const Component& c) {
    return c.GetGameObject().ActiveInHierarchy();
}

// Includes inactive objects, parents before children, and leaves out the template store.
std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
        for (GameObject* root : scene->roots) {
            PreOrder(*root, [&](GameObject& go) { out.push_back(&go); });
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes

std::vector<Scene*> Engine::LoadedScenes() {
    return {activeScene.get(), persistentScene.get()};
}

int Engine::FindBuildIndex(const std::string& name) const {
    for (size_t i = 0; i < buildList.size(); ++i) {
        if (buildList[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Only notes the request, so true means accepted, not loaded; the load runs near the end of the
// frame. A later request in the same frame replaces this one.
bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        Log::Errorf("Scene with build index {} couldn't be loaded: the build list has {} scenes",
                    buildIndex, buildList.size());
        return false;
    }
    pendingLoad = buildIndex;
    return true;
}

bool Engine::LoadScene(const std::string& name) {
    const int index = FindBuildIndex(name);
    if (index < 0) {
        Log::Errorf("Scene '{}' couldn't be loaded: it is not in the build list", name);
        return false;
    }
    return LoadScene(index);
}

void Engine::ProcessPendingLoad() {
    if (pendingLoad < 0) return;
    const int index = pendingLoad;
    // Cleared before loading, so that a LoadScene called by a hook of the new scene is kept for
    // the next frame.
    pendingLoad = -1;
    LoadSceneNow(index);
}

bool Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        Log::Errorf("Scene with build index {} couldn't be loaded: the build list has {} scenes",
                    buildIndex, buildList.size());
        return false;
    }
    return LoadSceneNow(buildList[static_cast<size_t>(buildIndex)], buildIndex);
}

bool Engine::LoadSceneNow(const SceneEntry& entry, int buildIndex) {
    if (!sceneBuilder) {
        Log::Error("No scene builder is set: scenes cannot be loaded");
        return false;
    }
    // The new scene is built completely before the current one is touched, which is what lets a
    // failed build leave the game running.
    std::vector<GameObject*> roots;
    if (!sceneBuilder(entry, roots)) {
        // The half-built scene is thrown away; the current one goes on.
        for (GameObject* root : roots)
            DestroyNow(*root);
        Log::Errorf("Scene '{}' was not loaded", entry.name);
        return false;
    }
    SwapScene(entry.name, buildIndex, std::move(roots));
    return true;
}

void Engine::SwapScene(const std::string& name, int buildIndex, std::vector<GameObject*> roots) {
    // The order matters to systems: SceneEnding comes while the old objects still live,
    // SceneLoading when they are gone and the new scene is still empty. Objects in the persistent
    // scene are not touched.
    ForEachSystem([](EngineSystem& s) { s.SceneEnding(); });
    while (!activeScene->roots.empty())
        DestroyNow(*activeScene->roots.back());
    activeScene->loaded = false;
    activeScene.reset(new Scene(name, buildIndex, Scene::Kind::regular));
    ForEachSystem([&](EngineSystem& s) { s.SceneLoading(buildIndex); });
    for (GameObject* root : roots) {
        // Adopting a root runs its Awake and OnEnable before the next root joins the scene, so
        // those hooks cannot find later roots there. They may destroy one, hence the check.
        if (IsLiving(root)) Adopt(*root, nullptr, activeScene.get());
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.IsTemplate()) return;
    if (object.GetTransform().Parent() != nullptr) {
        Log::Warning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    if (object.scene == persistentScene.get()) return;
    if (object.scene) object.scene->RemoveRoot(&object);
    // SwapScene empties only the active scene's roots, so moving the root to the persistent scene
    // is enough to carry its whole tree across loads.
    object.scene = persistentScene.get();
    persistentScene->roots.push_back(&object);
}

}  // namespace engine
