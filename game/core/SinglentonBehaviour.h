#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace game {

class ISinglentonBehaviour {
public:
    virtual ~ISinglentonBehaviour() = default;
    virtual bool isSinglentonObject() const = 0;
};

// The bookkeeping behind SinglentonBehaviour<T>, one copy per T: the current instance, how many
// registered objects of T are alive, and whether "AwakeSinglenton" went out for the current one.
template <class T>
class SceneSinglenton {
public:
    static inline engine::Ref<T> _instance;
    static inline const std::type_info& _myType = typeid(T);
    static inline std::int32_t _GlobalInstanceCount = 0;
    static inline bool _awakeSinglentonCalled = false;
    static inline const std::string autocreateRoomName = "AutoSinglentons";
    static inline engine::Ref<engine::Transform> autoCreateRoot;

    // The parent of every auto-created service, kept across scene loads.
    static engine::Transform* AutocreateRoot() {
        if (!autoCreateRoot) {
            engine::GameObject* root = engine::GameObject::Find(autocreateRoomName);
            if (root == nullptr) {
                root = engine::GameObject::Create(autocreateRoomName);
                engine::SceneManager::DontDestroyOnLoad(*root);
            }
            autoCreateRoot.Reset(&root->GetTransform());
        }
        return autoCreateRoot.Get();
    }

    // The living instance; else the first active T in the scenes that takes part; else, when
    // asked, a new one under AutocreateRoot.
    static T* GetSinglenton(bool autoCreate) {
        if (T* living = _instance.Get()) return living;
        if (engine::Engine::CurrentOrNull() == nullptr) return nullptr;  // no game running
        for (T* candidate : engine::FindObjectsOfType<T>()) {
            if (!candidate->isSinglentonObject()) continue;
            // Its count is its own business: it registers through its creation hook.
            _AwakeSinglenton(candidate);
            _instance.Reset(candidate);
            return candidate;
        }
        if (!autoCreate) return nullptr;

        const std::string& name = engine::ShortTypeName<T>();
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<T>();  // its creation hook registers it here
        engine::SceneManager::DontDestroyOnLoad(*object);
        object->GetTransform().SetParent(AutocreateRoot());
        T* created = object->GetComponent<T>();
        if (created == nullptr) {
            engine::Log::Error("Auto created object does not have component " + name);
            return nullptr;
        }
        _instance.Reset(created);
        return created;
    }

    static void _Awake(T* obj) {
        ++_GlobalInstanceCount;
        if (_GlobalInstanceCount < 2) {
            _instance.Reset(obj);
        } else {
            engine::Log::Error("More than one instance of SinglentonBehaviour" +
                               engine::ShortTypeName<T>());
        }
        _AwakeSinglenton(obj);
    }

    static void _Destroy() {
        if (_GlobalInstanceCount <= 0) return;
        --_GlobalInstanceCount;
        if (_GlobalInstanceCount == 0) {
            _awakeSinglentonCalled = false;
            _instance.Reset();
        }
    }

    static void _AwakeSinglenton(T* obj) {
        if (_awakeSinglentonCalled) return;
        _awakeSinglentonCalled = true;
        if (obj == nullptr) {
            engine::Log::Error("IT'S A TRAP");
            return;
        }
        engine::SendMessage(obj->GetGameObject(), "AwakeSinglenton");
    }
};

// A service behaviour with one instance, placed in a scene or created on first use. Subclasses
// that override Awake or OnDestroy call these first.
template <class T>
class SinglentonBehaviour : public engine::Behaviour, public ISinglentonBehaviour {
public:
    // Finds or creates the instance.
    static T* instance() { return SceneSinglenton<T>::GetSinglenton(true); }
    // Finds the instance, never creates one.
    static T* InstanceIfExist() { return SceneSinglenton<T>::GetSinglenton(false); }
    static void ActivateSinglentonInstance() { SceneSinglenton<T>::GetSinglenton(true); }

    bool isSinglentonObject() const override { return true; }

    void Awake() override {
        if (isSinglentonObject()) SceneSinglenton<T>::_Awake(static_cast<T*>(this));
    }
    void OnDestroy() override {
        if (isSinglentonObject()) SceneSinglenton<T>::_Destroy();
    }
};

}  // namespace game
