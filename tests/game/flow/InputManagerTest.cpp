/*
 * Checks that the input manager converts between screen and canvas positions without loss and
 * calls an event's subscribers in the order they were added. Both tests use the shared instance
 * inside a level scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/GameTestKit.h"
#include "game/flow/InputManager.h"

namespace {

struct InputManagerTest : gametest::GameFixture {
    InputManagerTest() { EnterScene(1); }
};

TEST_F(InputManagerTest, ScreenAndCanvasPositionsRoundTrip) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1280.0f, 720.0f};
    game::InputManager* input = game::InputManager::instance();
    // Comes before the conversions, because it finds the scene's scaler and takes the screen size
    // they work with.
    input->LookUpScaler({1920.0f, 1200.0f});
    EXPECT_EQ(input->defaultCanvasScaler(), scaler);
    for (engine::Vector2 screen : {engine::Vector2(0.0f, 0.0f), engine::Vector2(1919.0f, 13.5f),
                                   engine::Vector2(640.25f, 1199.0f)}) {
        const engine::Vector2 back = input->GetScreenPositionFromCanvasPosition(
            input->GetCanvasPositionFromScreenPosition(screen));
        EXPECT_NEAR(back.x, screen.x, 1e-3f);
        EXPECT_NEAR(back.y, screen.y, 1e-3f);
    }
    // The width sets the scale here: 1920 / 1280 = 1.5, while the height would give 1200 / 720,
    // about 1.67, and put this x at 1152.
    EXPECT_NEAR(input->GetCanvasPositionFromScreenPosition({1920.0f, 1200.0f}).x, 1280.0f, 1e-3f);
}

TEST_F(InputManagerTest, SubscribersHearTheirEventInOrder) {
    game::InputManager* input = game::InputManager::instance();
    std::vector<int> heard;
    // The handlers hold the local list by reference, so the event must not fire after this test
    // returns.
    input->OnJumpInputEvent.push_back(
        [&](const game::JumpEventParams& p) { heard.push_back(static_cast<int>(p.jumpForce)); });
    input->OnJumpInputEvent.push_back([&](const game::JumpEventParams&) { heard.push_back(-1); });
    input->TriggerRunStartInputEvent({3.0f});  // nobody listens: nothing happens
    input->TriggerJumpInputEvent({{1.0f, 0.0f}, 7.0f});
    EXPECT_EQ(heard, (std::vector<int>{7, -1}));
}

}  // namespace
