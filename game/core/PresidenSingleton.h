#pragma once

#include <mutex>
#include <set>
#include <typeindex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace game {

// Which PresidenSingleton types have shut down in the running engine. The latch lives with the
// engine, so a process that runs several engines (the tests) starts each one afresh; the game
// runs one engine, for which this is the life of the process.
class PresidenShutdown : public engine::EngineSystem {
public:
    std::set<std::type_index> shutDown;
};

// A lazily created instance that survives scene loads, looked up and created under a lock. Once
// any object of T is destroyed or the application quits, the accessor refuses all further access.
template <class T>
class PresidenSingleton : public engine::Behaviour {
public:
    // Re-entrant: creating the instance runs its creation hook, which may ask for it again.
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;

    static bool m_ShuttingDown() {
        engine::Engine* engine = engine::Engine::CurrentOrNull();
        if (engine == nullptr) return true;
        auto* state = engine->FindSystem<PresidenShutdown>();
        return state != nullptr && state->shutDown.count(typeid(T)) != 0;
    }

    static T* Instance() {
        if (m_ShuttingDown()) {
            engine::Log::Warning("[Singleton] Instance '" + engine::ShortTypeName<T>() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!m_Instance) m_Instance.Reset(engine::FindObjectOfType<T>());
        if (!m_Instance) {
            engine::GameObject* object =
                engine::GameObject::Create(engine::ShortTypeName<T>() + " (Singleton)");
            m_Instance.Reset(object->AddComponent<T>());
            engine::SceneManager::DontDestroyOnLoad(*object);
        }
        return m_Instance.Get();
    }

    void OnApplicationQuit() override { ShutDown(); }
    void OnDestroy() override { ShutDown(); }

private:
    static void ShutDown() {
        if (engine::Engine* engine = engine::Engine::CurrentOrNull()) {
            engine->GetSystem<PresidenShutdown>().shutDown.insert(typeid(T));
        }
    }
};

}  // namespace game
