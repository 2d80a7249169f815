// The window game on a virtual display with the interface test scene: it starts, draws frames,
// takes a scripted click on the dialog's "Yes" button and quits on Escape with code 0.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <nlohmann/json.hpp>

#include "engine/content/SceneLoader.h"
#include "engine/core/SceneReport.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualDisplay.h"

namespace {

void Push(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

}  // namespace

TEST(WindowGameScene, ClickingTheDialogsYesButtonAnswersItAndEscapeQuits) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    engine::Engine engine;
    ASSERT_TRUE(engine::SceneLoader::InstallBuildList(engine));
    // A test scene, loaded by name: it has no place in the build list.
    ASSERT_TRUE(engine.LoadSceneNow(
        engine::SceneEntry{"InterfaceTestbed", "Scenes/InterfaceTestbed.json"}));

    engine::WindowSettings settings;  // 1280×720, as the game opens
    settings.maxFrames = 900;
    // The "Yes" button sits at (570, 480) of the 1280×720 window (see the scene's screenshot).
    settings.beforeFrame = [](long frame) {
        if (frame == 90) Push(SDL_MOUSEBUTTONDOWN, 570, 480);
        if (frame == 92) Push(SDL_MOUSEBUTTONUP, 570, 480);
        if (frame == 120) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
        }
    };
    EXPECT_EQ(engine::RunWindowLoop(engine, settings), 0);

    nlohmann::json summary = nlohmann::json::object();
    for (auto* reporter : engine.FindObjectsOfType<engine::SceneReporter>()) {
        reporter->Report(summary);
    }
    EXPECT_EQ(summary["answer"], "yes") << summary.dump();
    EXPECT_GE(engine.GetTime().frameCount, 100);
    EXPECT_LT(engine.GetTime().frameCount, 200) << "Escape ended the game";
    EXPECT_GT(engine.GetSystem<engine::Renderer>().Stats().batches, 0);
}
