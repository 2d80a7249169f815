#pragma once

#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Drives the floating demo scenes: drops items into the water by name and switches between the
// 2D and 3D demos.
class BuoyancySceneManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> items;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    // Creates the first item of that name at the manager's position; null when there is none.
    engine::GameObject* SpawnItem(const std::string& itemName);
    void ResetScene();
    void Test2DScene();
    void Test3DScene();
};

}  // namespace game
