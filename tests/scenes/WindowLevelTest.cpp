// Level 0 in the window on a virtual display, played with the mouse: the ramp editor and its
// slider, the gas, the dismount held and released, pause and continue (with the button and with
// Escape), and the restart at the end of the run.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/GameController.h"
#include "game/services/PrefKeys.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/MainMenuCanvas.h"
#include "tests/engine/render/ScriptedSdlEvents.h"
#include "tests/engine/render/VirtualDisplay.h"
#include "tests/game/GameTestKit.h"

namespace {

using scripted::PushButtonAt;
using scripted::PushClickAt;

// Gives the window position to click on a control: half its height down and xShare of its width
// across, so a rect at x 100 and 200 wide gives x 280 for 0.9. A null control or one without a
// RectTransform gives (0, 0), so callers check that the control is shown first.
engine::Vector2 Centre(engine::GameObject* control, float xShare = 0.5f) {
    if (control == nullptr) return {0.0f, 0.0f};
    const auto* rect = control->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return {0.0f, 0.0f};
    const engine::Rect r = rect->ScreenRect();
    return {r.position.x + r.size.x * xShare, r.position.y + r.size.y * 0.5f};
}

// Looks a control up by its path below the in-game canvas. It starts from the current canvas on
// each call, as a reload replaces it, and returns null when the canvas or the path is missing,
// which `shown` reads as not shown.
engine::GameObject* Child(const char* path) {
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    engine::Transform* t = canvas ? canvas->GetTransform().Find(path) : nullptr;
    return t ? &t->GetGameObject() : nullptr;
}

TEST(WindowLevel, Level0PlaysWithTheMouseFromTheRampToTheRestart) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    gametest::GameSession session(gametest::GameSession::Start::window);
    engine::Engine& engine = session.engine;
    ASSERT_TRUE(session.Load(1)) << engine::SceneLoader::LastFault();

    // Each step waits for its condition, acts, and lets a few frames pass before the next.
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    // These are functions and not stored pointers because the last step reloads the level; a
    // pointer taken before that would refer to an object of the old scene.
    auto canvas = [] { return game::InGameCanvas::instance.Get(); };
    auto controller = [] { return game::GameController::instance.Get(); };
    auto shown = [](engine::GameObject* g) { return g != nullptr && g->ActiveInHierarchy(); };
    bool paused = false;
    bool pausedByEscape = false;
    bool arrowUsed = false;
    bool ended = false;
    // Kept just to compare its address after the restart. It must not be dereferenced then, as its
    // scene is gone.
    game::GameController* firstController = nullptr;
    // The order matters: the hook below looks at one step at a time and tests a condition only
    // once the step before it has acted. A condition that never comes true therefore holds up all
    // the steps behind it.
    const std::vector<Step> steps = {
        {[&] { return shown(canvas()->editMapButton.Get()); },
         [&] {
             firstController = controller();
             PushClickAt(Centre(canvas()->editMapButton.Get()));
         }},
        {[&] {
             return shown(canvas()->rampHeightSlider ? &canvas()->rampHeightSlider->GetGameObject()
                                                     : nullptr);
         },
         [&] {
             engine::GameObject* slider = &canvas()->rampHeightSlider->GetGameObject();
             // Clicks at nine tenths of the slider's width. The check after the run asks for a
             // saved height above 0.7, which leaves room for how the slider turns a position into
             // a value.
             PushClickAt(Centre(slider, 0.9f));
         }},
        {[&] { return shown(Child("Edit Map/Done")); },
         [&] { PushClickAt(Centre(Child("Edit Map/Done"))); }},
        {[&] { return shown(&canvas()->gasButton->GetGameObject()); },
         [&] { PushButtonAt(true, Centre(&canvas()->gasButton->GetGameObject())); }},
        {[&] { return true; },
         [&] { PushButtonAt(false, Centre(&canvas()->gasButton->GetGameObject())); }},
        {[&] { return shown(canvas()->dismountButton.Get()); },
         [&] { PushButtonAt(true, Centre(canvas()->dismountButton.Get())); }},
        {[&] { return engine::Time::GameTime() > 1.5f; },
         [&] { PushButtonAt(false, Centre(canvas()->dismountButton.Get())); }},
        {[&] { return controller()->dismountArrow->isUsed; },
         [&] {
             // The flags are set inside the actions, so a true flag proves that the step's
             // condition was met in the running game.
             arrowUsed = true;
             PushClickAt(Centre(Child("Pause")));
         }},
        {[&] { return shown(canvas()->menuGroup.Get()); },
         [&] {
             paused = true;
             PushClickAt(Centre(Child("Pause Menu/Panel/Continue")));
         }},
        // Escape is the back key in a level: it opens the pause panel, then closes it, and the
        // window stays open.
        {[&] { return !shown(canvas()->menuGroup.Get()); },
         [&] { scripted::PushKey(SDLK_ESCAPE); }},
        {[&] { return shown(canvas()->menuGroup.Get()) && canvas()->IsPaused(); },
         [&] {
             pausedByEscape = true;
             scripted::PushKey(SDLK_ESCAPE);
         }},
        {[&] { return shown(Child("Game End/Restart")); },
         [&] {
             // The state has to be read before the click, since the reloaded level starts again in
             // before_gameplay.
             ended = controller()->gameState() == game::GameState::after_gameplay;
             PushClickAt(Centre(Child("Game End/Restart")));
         }},
    };
    // Index of the step being waited for, and so also the number of steps done; it equals
    // steps.size() when all have acted.
    size_t next = 0;
    long nextFrame = 30;
    // Frame of the restart click, or -1 while it has not happened.
    long restartFrame = -1;
    engine::WindowSettings settings;
    // An upper limit of 2400 frames, so a step that stalls ends in a failed check on `next` and
    // not in an endless run.
    settings.maxFrames = 60 * 40;
    settings.beforeFrame = [&](long frame) {
        // Stands before the early return below, which is taken on every frame once the steps are
        // used up. The 30 frames after the click give the level time to reload before the final
        // checks look at the new controller.
        if (restartFrame > 0 && frame == restartFrame + 30) engine.RequestQuit();
        // The steps use canvas() without a null check of their own, so this guard must come before
        // ready() is called.
        if (next >= steps.size() || frame < nextFrame || canvas() == nullptr) return;
        if (!steps[next].ready()) return;
        steps[next].act();
        if (next + 1 == steps.size()) restartFrame = frame;
        ++next;
        // The gap also sets how long a press lasts. The gas is released by a step whose condition
        // is always true, so a press on frame 200 is released on frame 220.
        nextFrame = frame + 20;
    };
    EXPECT_EQ(engine::RunWindowLoop(engine, settings), 0);

    // A window that loses focus pauses the game; say so when the run stalls.
    EXPECT_EQ(next, steps.size()) << "stopped before step " << next
                                  << (engine.IsPaused() ? " with the game paused by the window"
                                                        : "");
    // The fallback of 0.5 lies below the limit, so a height that was never saved fails here too.
    EXPECT_GT(engine::Preferences::GetFloat(game::PrefKeys::rampHeight, 0.5f), 0.7f)
        << "the slider raised the ramp";
    EXPECT_TRUE(arrowUsed);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(pausedByEscape);
    EXPECT_TRUE(ended);
    ASSERT_NE(controller(), nullptr);
    EXPECT_NE(controller(), firstController) << "the restart reloaded the level";
    EXPECT_EQ(controller()->gameState(), game::GameState::before_gameplay);
}

// The whole round with the mouse: the menu's PLAY, the centred level on the strip, a run of level
// 0 to its results and back to the menu.
TEST(WindowLevel, TheMenuLeadsToLevelZeroAndItsResultsLeadBack) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    gametest::GameSession session(gametest::GameSession::Start::window);
    engine::Engine& engine = session.engine;
    ASSERT_TRUE(session.Load(0)) << engine::SceneLoader::LastFault();

    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    auto menu = [] { return game::MainMenuCanvas::instance.Get(); };
    auto canvas = [] { return game::InGameCanvas::instance.Get(); };
    auto shown = [](engine::GameObject* g) { return g != nullptr && g->ActiveInHierarchy(); };
    // Follows the same rule as Child, but below the main menu: null once the menu's scene has
    // gone.
    auto menuChild = [&](const char* path) -> engine::GameObject* {
        engine::Transform* t = menu() ? menu()->GetTransform().Find(path) : nullptr;
        return t ? &t->GetGameObject() : nullptr;
    };
    // The level buttons are placed in the world and not on a canvas, so their position goes
    // through the main camera to become a window position. The result holds only for where the
    // camera stands at that moment.
    auto levelZero = [] {
        engine::GameObject* button = engine::GameObject::Find("Level 0");
        const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(
            button ? button->GetTransform().Position() : engine::Vector3(0.0f));
        return engine::Vector2(p.x, p.y);
    };
    bool backOnMenu = false;
    const std::vector<Step> steps = {
        {[&] { return shown(menuChild("Menu Page/Play")); },
         [&] { PushClickAt(Centre(menuChild("Menu Page/Play"))); }},
        {[&] {
             // Waits until the camera is within 0.01 of its target height. A position computed
             // while it still moves would be out of date when the click is handled.
             return shown(menu()->levelButtonsGroup.Get()) &&
                    std::abs(engine::Camera::Main()->GetTransform().Position().y -
                             menu()->targetY) < 0.01f;
         },
         [&] { PushClickAt(levelZero()); }},
        {[&] { return canvas() != nullptr && shown(&canvas()->gasButton->GetGameObject()); },
         [&] { PushButtonAt(true, Centre(&canvas()->gasButton->GetGameObject())); }},
        {[&] { return true; },
         [&] { PushButtonAt(false, Centre(&canvas()->gasButton->GetGameObject())); }},
        {[&] { return canvas() != nullptr && shown(Child("Game End/Main Menu")); },
         [&] { PushClickAt(Centre(Child("Game End/Main Menu"))); }},
        {[&] { return menu() != nullptr && canvas() == nullptr; },
         [&] {
             // Reached only when the menu exists and the in-game canvas does not, which shows that
             // the change of scene is complete. Quitting here needs no extra delay, as nothing is
             // read from the scene afterwards.
             backOnMenu = true;
             engine.RequestQuit();
         }},
    };
    size_t next = 0;
    long nextFrame = 30;
    engine::WindowSettings settings;
    settings.maxFrames = 60 * 60;
    settings.beforeFrame = [&](long frame) {
        // There is no canvas guard here, unlike in the test above: the first steps run in the
        // menu, where the in-game canvas is null, so the steps that wait for it check it
        // themselves.
        if (next >= steps.size() || frame < nextFrame) return;
        if (!steps[next].ready()) return;
        steps[next].act();
        ++next;
        nextFrame = frame + 20;
    };
    EXPECT_EQ(engine::RunWindowLoop(engine, settings), 0);
    EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
    EXPECT_TRUE(backOnMenu);
}

}  // namespace
