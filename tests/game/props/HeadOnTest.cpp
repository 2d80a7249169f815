// The head-on scene (level 0 with a second vehicle coming the other way): the second vehicle
// starts on the frame after the player's first gas and drives at full motor from then on.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "game/flow/GameController.h"
#include "game/flow/Level19Controller.h"
#include "game/ui/InGameCanvas.h"
#include "game/vehicles/VehicleController.h"
#include "tests/game/GameTestKit.h"

namespace {

TEST(HeadOn, TheSecondVehicleStartsAtThePlayersFirstGasAndNeverStops) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    // In level 0's place, so the run has its level's money modifier.
    ASSERT_TRUE(session.engine.LoadSceneNow({"props-headon", "Scenes/props-headon.json"}, 1))
        << engine::SceneLoader::LastFault();
    auto* headOn = session.engine.FindObjectOfType<game::Level19Controller>();
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    ASSERT_NE(headOn, nullptr);
    ASSERT_NE(canvas, nullptr);
    game::VehicleController& second = *headOn->targetVehicle;
    session.Frames(30);
    const game::VehicleController& player = *game::GameController::instance->vehicleController;
    EXPECT_FALSE(player.inputWasApplied);
    EXPECT_FLOAT_EQ(second.inputMotor, 0.0f) << "waiting for the player";
    const float waitingAt = second.GetTransform().Position().x;

    gametest::GameSession::Pointer(0, engine::PointerPhase::down,
                                   &canvas->gasButton->GetGameObject());
    int gasFrame = -1;
    int startFrame = -1;
    for (int i = 0; i < 10 && startFrame < 0; ++i) {
        session.Frames(1);
        if (gasFrame < 0 && player.inputWasApplied) gasFrame = i;
        if (second.inputMotor == 1.0f) startFrame = i;
    }
    ASSERT_GE(gasFrame, 0);
    EXPECT_LE(startFrame - gasFrame, 1) << "the frame after the first gas at the latest";
    EXPECT_TRUE(headOn->vehicleInputChanged);
    gametest::GameSession::Pointer(0, engine::PointerPhase::up,
                                   &canvas->gasButton->GetGameObject());
    session.RunSeconds(1.5f);
    EXPECT_FLOAT_EQ(second.inputMotor, 1.0f) << "the gas let go, it drives on";
    EXPECT_LT(second.GetTransform().Position().x, waitingAt - 1.0f) << "towards the player";
}

}  // namespace
