#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A node of the scene tree: a name, a layer (0..31), a tag, an own active flag, a transform and
// the components attached to it.
class GameObject : public Object {
public:
    // Creates an object at the root of the active scene (or under the parent).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& GetName() const override { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Layer() const { return layer; }
    void SetLayer(int value);
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    Transform& GetTransform() { return *transform; }
    const Transform& GetTransform() const { return *transform; }

    bool ActiveSelf() const { return activeSelf; }
    // An element of the interface (it has a RectTransform, which marks it): its behaviours keep
    // their per-frame hooks while the game clock is held (Time::HoldGameClock).
    bool IsInterfaceElement() const { return interfaceElement; }
    void MarkInterfaceElement() { interfaceElement = true; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    // The scene that holds the object's root; none for templates (content held in memory).
    Scene* GetScene() const;
    // Content objects (templates) never run hooks; they exist only to be instantiated.
    bool IsTemplate() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Attaches a component built elsewhere (the content loader builds them by class name).
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Searches this object and its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform->Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Searches this object and its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform; t != nullptr; t = t->Parent()) {
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    // The first T on this object or an ancestor that the filter accepts.
    template <class T, class Accept>
    T* GetComponentInParent(Accept&& accept) const {
        for (const Transform* t = transform; t != nullptr; t = t->Parent()) {
            for (const auto& c : t->GetGameObject().components) {
                if (auto* found = dynamic_cast<T*>(c.get()); found && accept(*found)) return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // The first active object with this name, searching every loaded scene.
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* c : GetComponents<T>())
            out.push_back(c);
        for (Transform* child : transform->Children()) {
            child->GetGameObject().CollectInChildren<T>(out, includeInactive);
        }
    }
    void RunActivation(bool becameActive);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool interfaceElement = false;
    Scene* scene = nullptr;  // set on roots only
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject->GetComponentInParent<T>();
}

}  // namespace engine
