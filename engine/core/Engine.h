#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TimeState.h"

namespace engine {

class RoutineRunner;

// One entry of the build list: scenes are loaded by build index or by name.
struct SceneEntry {
    std::string name;
    std::string path;  // content path of the scene file
};

// Builds a scene's objects into the template store and returns its roots, or reports failure
// (with the fault already logged). The content layer provides it.
using SceneBuilder = std::function<bool(const SceneEntry& entry, std::vector<GameObject*>& roots)>;

// The running game: owns every object, the scenes, the clock, the routines and the systems, and
// runs the frame. Exactly one is current at a time; the static helpers (Time, SceneManager,
// GameObject::Create, Object::Destroy) act on it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One whole frame, with this much real time since the last one.
    void Frame(float unscaledDelta);
    // Runs the application-quit hooks, then destroys every object.
    void Shutdown();
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // Background and foreground: the clock stops while paused.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }

    TimeState& GetTime() { return time; }
    RoutineRunner& Routines() { return *routines; }

    // Systems, created on first use and kept for the engine's life.
    template <class S>
    S& GetSystem() {
        if (S* found = FindSystem<S>()) return *found;
        auto system = std::make_unique<S>();
        S& ref = *system;
        AddSystem(std::type_index(typeid(S)), std::move(system));
        return ref;
    }
    // Systems are reached many times a frame: the answer is kept per type until a system is
    // added or replaced in any engine.
    template <class S>
    S* FindSystem() {
        struct Kept {
            std::uint64_t engine = 0;
            std::uint64_t changes = 0;
            S* system = nullptr;
        };
        static Kept kept;
        if (kept.engine == serial && kept.changes == systemsChanges) return kept.system;
        auto it = systems.find(std::type_index(typeid(S)));
        kept = {serial, systemsChanges,
                it == systems.end() ? nullptr : static_cast<S*>(it->second.get())};
        return kept.system;
    }
    template <class S>
    void SetSystem(std::unique_ptr<S> system) {
        AddSystem(std::type_index(typeid(S)), std::move(system));
    }

    // Scenes.
    Scene& ActiveScene() { return *activeScene; }
    Scene& PersistentScene() { return *persistentScene; }
    Scene& TemplateStore() { return *templateStore; }
    void SetBuildList(std::vector<SceneEntry> entries) { buildList = std::move(entries); }
    const std::vector<SceneEntry>& BuildList() const { return buildList; }
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder = std::move(builder); }
    // Asks for a scene change; it happens at the end of the frame. False when there is no such
    // scene.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    // Loads at once (start-up and tests): the old scene goes, the new one is built and activated.
    bool LoadSceneNow(int buildIndex);
    // Loads a scene that is not in the build list (test and tool scenes); its build index is -1.
    bool LoadSceneNow(const SceneEntry& entry, int buildIndex = -1);
    int FindBuildIndex(const std::string& name) const;
    void DontDestroyOnLoad(GameObject& object);
    std::vector<Scene*> LoadedScenes();

    // Objects.
    GameObject* CreateObject(std::string name, Scene& scene);
    // Moves a root from the template store into a scene (or under a parent there), registering its
    // components and running the activation hooks of the whole tree.
    void Adopt(GameObject& root, Transform* parent, Scene* scene);
    void Destroy(Object& object, float delay);
    void DestroyNow(Object& object);
    const std::vector<Behaviour*>& Behaviours() const { return behaviours; }
    const std::vector<Component*>& Components() const { return components; }
    // True while the frame loop runs (destruction is deferred to the end of the frame).
    bool IsPlaying() const { return playing; }
    void SetPlaying(bool value) { playing = value; }

    // Active components of a type, in creation order. The answer is kept until a component is
    // added or removed or an object is activated or deactivated, in any engine: services looked up
    // every frame cost a pass over what they found, not over every component.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        const std::vector<void*>& found = Found<T>(includeInactive);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* t : found)
            out.push_back(static_cast<T*>(t));
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const std::vector<void*>& found = Found<T>(includeInactive);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    std::vector<GameObject*> AllObjects() const;

    // Counts of changes to the object trees of every engine, for answers kept between searches:
    // components added or removed and objects reparented or reordered (the trees' shape), and
    // objects activated or deactivated.
    static std::uint64_t TreeChanges() { return treeChanges; }
    static std::uint64_t ActivationChanges() { return activationChanges; }
    static void NoteTreeChanged() { ++treeChanges; }
    static void NoteActivationChanged() { ++activationChanges; }

    // Hooks called by the object model.
    void OnAttached(Component& component);
    void QueueStart(Behaviour& behaviour);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);

private:
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    static bool IsComponentActive(const Component& c);
    // The components of type T (as T*), kept with the engine and the counts of changes they were
    // found at.
    template <class T>
    const std::vector<void*>& Found(bool includeInactive) const {
        struct Kept {
            std::uint64_t engine = 0;
            std::uint64_t tree = 0;
            std::uint64_t activation = 0;
            std::vector<void*> found;
        };
        static Kept kept[2];
        Kept& k = kept[includeInactive ? 1 : 0];
        if (k.engine == serial && k.tree == treeChanges && k.activation == activationChanges) {
            return k.found;
        }
        k.engine = serial;
        k.tree = treeChanges;
        k.activation = activationChanges;
        k.found.clear();
        for (Component* c : components) {
            if (c == nullptr) continue;
            T* t = dynamic_cast<T*>(c);
            if (t == nullptr) continue;
            if (!includeInactive && !IsComponentActive(*c)) continue;
            k.found.push_back(t);
        }
        return k.found;
    }
    void RunFixedSteps();
    void RunStarts();
    template <class F>
    void ForEachRunning(unsigned char hook, F&& f);
    template <class F>
    void ForEachSystem(F&& f);
    std::vector<Behaviour*>& HookList(unsigned char hook);
    void ListBehaviour(Behaviour& b);
    void ProcessDestroyQueue();
    void ProcessPendingLoad();
    void SwapScene(const std::string& name, int buildIndex, std::vector<GameObject*> roots);
    void Compact();
    void DestroyTree(GameObject& object);
    void ListComponent(Component& component);
    // The lists every behaviour is on, in the order of Behaviour::listSlots.
    std::array<std::vector<Behaviour*>*, 4> BehaviourLists() {
        return {&behaviours, &updateList, &lateUpdateList, &fixedUpdateList};
    }
    void ForgetComponent(Component& component);
    void RegisterTree(GameObject& object);

    TimeState time;
    std::unique_ptr<RoutineRunner> routines;
    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems;
    std::vector<EngineSystem*> orderedSystems;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;
    std::vector<Behaviour*> behaviours;
    std::vector<Behaviour*> updateList, lateUpdateList, fixedUpdateList;
    std::vector<Ref<Behaviour>> pendingStarts;
    struct DelayedDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<DelayedDestroy> destroyQueue;
    bool needsCompact = false;

    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::unique_ptr<Scene> templateStore;
    std::vector<SceneEntry> buildList;
    SceneBuilder sceneBuilder;
    int pendingLoad = -1;

    static inline std::uint64_t systemsChanges = 0;
    static inline std::uint64_t treeChanges = 0;
    static inline std::uint64_t activationChanges = 0;
    static inline std::uint64_t engineCount = 0;
    const std::uint64_t serial = ++engineCount;

    bool playing = true;
    bool paused = false;
    bool quitRequested = false;
    bool shutDown = false;
    Engine* previous = nullptr;
};

// Scene loading as game code sees it.
class SceneManager {
public:
    static Scene& GetActiveScene() { return Engine::Current().ActiveScene(); }
    static bool LoadScene(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
    static bool LoadScene(const std::string& name) { return Engine::Current().LoadScene(name); }
    static int SceneCountInBuildSettings() {
        return static_cast<int>(Engine::Current().BuildList().size());
    }
    static void DontDestroyOnLoad(GameObject& object) {
        Engine::Current().DontDestroyOnLoad(object);
    }
};

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
