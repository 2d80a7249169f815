#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Hands out a component, set in content, through an interface type T that is not itself a
// component. The component is held as a living reference, so a destroyed one reads as none.
template <class T>
class InterfaceEntity : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::Component> interfaceComponent;

    T* GetInterface() const { return dynamic_cast<T*>(interfaceComponent.Get()); }

    static void Describe(engine::FieldBuilder<engine::Component>& f) {
        f.Field("holder", &InterfaceEntity::holder);
        f.Field("interfaceComponent", &InterfaceEntity::interfaceComponent);
    }
};

}  // namespace game
