/*
 * Forwards a component's transform and name to its owning game object, which must be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}

const std::string& Component::GetName() const {
    return gameObject->GetName();
}

}  // namespace engine
