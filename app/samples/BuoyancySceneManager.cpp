/*
 * A scene component that spawns copies of its listed items by name and switches between scenes
 * through the SceneManager.
 */
#include "app/samples/BuoyancySceneManager.h"

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void BuoyancySceneManager::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("items", &BuoyancySceneManager::items);
}

engine::GameObject* BuoyancySceneManager::SpawnItem(const std::string& itemName) {
    for (const auto& item : items) {
        // Empty entries are skipped, and of several items with the same name the first in the list
        // wins.
        if (!item || item->GetName() != itemName) continue;
        // The copy appears at this object's position but keeps the rotation of the item it is made
        // from.
        return engine::Instantiate(*item, GetTransform().Position(),
                                   item->GetTransform().Rotation());
    }
    engine::Log::Warningf("BuoyancySceneManager: no item \"{}\"", itemName);
    return nullptr;
}

void BuoyancySceneManager::ResetScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().BuildIndex());
}

void BuoyancySceneManager::Test2DScene() {
    engine::SceneManager::LoadScene(std::string("2DDemoScene"));
}

void BuoyancySceneManager::Test3DScene() {
    engine::SceneManager::LoadScene(std::string("DemoScene"));
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::BuoyancySceneManager, "BuoyancySceneManager")
