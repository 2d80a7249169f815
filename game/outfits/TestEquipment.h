#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

// Authoring: tries items on a model in a scene. When first activated it creates every listed item
// in order and puts it on the animated model of skeletonHolder.
class TestEquipment : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> itemsToEquip;
    // An object that carries a stickman skeleton holder.
    engine::Ref<engine::GameObject> skeletonHolder;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
};

}  // namespace game
