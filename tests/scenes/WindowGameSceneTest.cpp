// The window game on a virtual display with the interface test scene: it starts, draws frames,
// takes a scripted click on the dialog's "Yes" button and quits on Escape with code 0.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <nlohmann/json.hpp>

#include "engine/content/SceneLoader.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/ScriptedSdlEvents.h"
#include "tests/engine/render/VirtualDisplay.h"
#include "tests/game/GameTestKit.h"

TEST(WindowGameScene, ClickingTheDialogsYesButtonAnswersItAndEscapeQuits) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    gametest::GameSession session(gametest::GameSession::Start::window);
    engine::Engine& engine = session.engine;
    ASSERT_TRUE(session.LoadTestScene("InterfaceTestbed")) << engine::SceneLoader::LastFault();

    engine::WindowSettings settings;  // 1280×720, as the game opens
    settings.maxFrames = 900;
    // The "Yes" button sits at (570, 480) of the 1280×720 window (see the scene's screenshot).
    settings.beforeFrame = [](long frame) {
        if (frame == 90) scripted::PushButton(true, 570, 480);
        if (frame == 92) scripted::PushButton(false, 570, 480);
        if (frame == 120) scripted::PushKey(SDLK_ESCAPE);
    };
    EXPECT_EQ(engine::RunWindowLoop(engine, settings), 0);

    const nlohmann::json summary = session.Summary();
    EXPECT_EQ(summary["answer"], "yes") << summary.dump();
    EXPECT_GE(engine.GetTime().frameCount, 100);
    EXPECT_LT(engine.GetTime().frameCount, 200) << "Escape ended the game";
    EXPECT_GT(engine.GetSystem<engine::Renderer>().Stats().batches, 0);
}
