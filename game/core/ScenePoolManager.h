#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/Instantiate.h"
#include "game/core/PoolManager.h"
#include "game/core/ScenePoolObject.h"
#include "game/core/SinglentonBehaviour.h"

namespace game {

// The game's pool of scene objects, keyed by object name: finished effects wait here inactive
// and are handed out again instead of new clones.
class ScenePoolManager : public SinglentonBehaviour<ScenePoolManager> {
public:
    int maxInstanceCount = 32;
    std::unique_ptr<PoolManager<std::string, ScenePoolObject>> poolManager;

    static void Describe(engine::FieldBuilder<engine::Component>& f);
    void Awake() override;

    virtual bool CanPush();
    virtual void Push(const std::string& groupKey, ScenePoolObject* poolObject);

    // An idle clone of the template, placed; or a new clone.
    template <class T>
    T* PopOrCreate(const T& prefab) {
        return PopOrCreate(prefab, engine::Vector3(0.0f), engine::IdentityRotation());
    }
    template <class T>
    T* PopOrCreate(const T& prefab, const engine::Vector3& position,
                   const engine::Quaternion& rotation) {
        if (T* pooled = Pop<T>(prefab.Group())) {
            // Create() during the pop has already activated it.
            pooled->SetTransform(position, rotation);
            return pooled;
        }
        return CreateObject(prefab, position, rotation);
    }

    virtual ScenePoolObject* Pop(const std::string& groupKey);
    template <class T>
    T* Pop() {
        return Pool().template Pop<T>();
    }
    template <class T>
    T* Pop(const std::function<bool(T*)>& comparer) {
        return Pool().template Pop<T>(comparer);
    }
    template <class T>
    T* Pop(const std::string& groupKey) {
        return Pool().template Pop<T>(groupKey);
    }
    virtual bool Contains(const std::string& groupKey);
    virtual void Clear();

    // A clone of the template's object at the pose, named as the template so that it shares the
    // template's group.
    template <class T>
    T* CreateObject(const T& prefab, const engine::Vector3& position,
                    const engine::Quaternion& rotation) {
        engine::GameObject* clone = engine::Instantiate(prefab.GetGameObject(), position, rotation);
        if (clone == nullptr) return nullptr;
        T* component = clone->GetComponent<T>();
        clone->SetName(prefab.GetGameObject().GetName());
        return component;
    }

private:
    // Created with the behaviour; a pool asked for before (an inactive object) is made then.
    PoolManager<std::string, ScenePoolObject>& Pool();
};

}  // namespace game
