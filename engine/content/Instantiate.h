#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

namespace engine {

// Clones an object with its children and components (their content fields are copied; references
// inside the cloned tree point into the clone). The clone's creation hooks run inside the call.
// Templates and live objects are cloned alike.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

// Clones the component's object and returns the clone's matching component.
template <class T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    const GameObject& source = component.GetGameObject();
    const auto all = source.template GetComponents<T>();
    size_t index = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == &component) index = i;
    }
    GameObject* clone = Instantiate(source, position, rotation, parent);
    if (clone == nullptr) return nullptr;
    const auto cloned = clone->template GetComponents<T>();
    return index < cloned.size() ? cloned[index] : nullptr;
}
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    const GameObject& source = component.GetGameObject();
    GameObject* clone = Instantiate(source, parent, false);
    return clone ? clone->template GetComponent<T>() : nullptr;
}

}  // namespace engine
