/*
 * Builds a manager with three templates in its list and asks it for one by name, then for a name
 * the list lacks. The templates differ in tag and rotation, so the copy itself shows which one it
 * came from.
 */
#include "app/samples/BuoyancySceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

namespace {

TEST(BuoyancySceneManager, SpawnsTheFirstItemOfThatNameAtItsPositionWithTheItemsRotation) {
    engine::Engine engine;
    auto* manager = engine::GameObject::Create("Demo")->AddComponent<game::BuoyancySceneManager>();
    manager->GetTransform().SetPosition({2, 5, 0});
    engine::GameObject* first = engine::GameObject::Create("Crate");
    first->GetTransform().SetRotation(engine::Euler(0, 0, 30));
    // The tag tells the two crates apart, since both answer to the same name.
    first->SetTag("First");
    engine::GameObject* second = engine::GameObject::Create("Crate");
    manager->items = {engine::GameObject::Create("Ball"), first, second};

    engine::GameObject* spawned = manager->SpawnItem("Crate");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Tag(), "First");
    EXPECT_NEAR(spawned->GetTransform().Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(engine::EulerZ(spawned->GetTransform().Rotation()), 30.0f, 1e-3f);

    // Capturing starts before the failing call so that its message is caught.
    engine::LogCapture log;
    EXPECT_EQ(manager->SpawnItem("Boat"), nullptr);
    EXPECT_TRUE(log.Contains("BuoyancySceneManager: no item \"Boat\""));
}

}  // namespace
