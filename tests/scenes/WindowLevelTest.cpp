// Level 0 in the window on a virtual display, played with the mouse: the ramp editor and its
// slider, the gas, the dismount held and released, pause and continue, and the restart at the
// end of the run.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Window.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/GameController.h"
#include "game/services/PrefKeys.h"
#include "game/ui/InGameCanvas.h"
#include "tests/engine/render/VirtualDisplay.h"
#include "tests/game/GameTestKit.h"

namespace {

void Push(Uint32 type, engine::Vector2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(720.0f - at.y);  // the window counts down from the top
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = e.button.x;
        e.motion.y = e.button.y;
        e.motion.state = SDL_BUTTON_LMASK;
    }
    SDL_PushEvent(&e);
}

engine::Vector2 Centre(engine::GameObject* control, float xShare = 0.5f) {
    if (control == nullptr) return {0.0f, 0.0f};
    const auto* rect = control->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return {0.0f, 0.0f};
    const engine::Rect r = rect->ScreenRect();
    return {r.position.x + r.size.x * xShare, r.position.y + r.size.y * 0.5f};
}

engine::GameObject* Child(const char* path) {
    game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
    engine::Transform* t = canvas ? canvas->GetTransform().Find(path) : nullptr;
    return t ? &t->GetGameObject() : nullptr;
}

TEST(WindowLevel, Level0PlaysWithTheMouseFromTheRampToTheRestart) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    gametest::TempDataFolder data;
    engine::Engine engine;
    ASSERT_TRUE(engine::SceneLoader::InstallBuildList(engine));
    ASSERT_TRUE(engine.LoadSceneNow(1));

    // Each step waits for its condition, acts, and lets a few frames pass before the next.
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    auto canvas = [] { return game::InGameCanvas::instance.Get(); };
    auto controller = [] { return game::GameController::instance.Get(); };
    auto shown = [](engine::GameObject* g) { return g != nullptr && g->ActiveInHierarchy(); };
    bool paused = false;
    bool arrowUsed = false;
    bool ended = false;
    game::GameController* firstController = nullptr;
    const std::vector<Step> steps = {
        {[&] { return shown(canvas()->editMapButton.Get()); },
         [&] {
             firstController = controller();
             Push(SDL_MOUSEBUTTONDOWN, Centre(canvas()->editMapButton.Get()));
             Push(SDL_MOUSEBUTTONUP, Centre(canvas()->editMapButton.Get()));
         }},
        {[&] {
             return shown(canvas()->rampHeightSlider ? &canvas()->rampHeightSlider->GetGameObject()
                                                     : nullptr);
         },
         [&] {
             engine::GameObject* slider = &canvas()->rampHeightSlider->GetGameObject();
             Push(SDL_MOUSEBUTTONDOWN, Centre(slider, 0.9f));
             Push(SDL_MOUSEBUTTONUP, Centre(slider, 0.9f));
         }},
        {[&] { return shown(Child("Edit Map/Done")); },
         [&] {
             Push(SDL_MOUSEBUTTONDOWN, Centre(Child("Edit Map/Done")));
             Push(SDL_MOUSEBUTTONUP, Centre(Child("Edit Map/Done")));
         }},
        {[&] { return shown(&canvas()->gasButton->GetGameObject()); },
         [&] { Push(SDL_MOUSEBUTTONDOWN, Centre(&canvas()->gasButton->GetGameObject())); }},
        {[&] { return true; },
         [&] { Push(SDL_MOUSEBUTTONUP, Centre(&canvas()->gasButton->GetGameObject())); }},
        {[&] { return shown(canvas()->dismountButton.Get()); },
         [&] { Push(SDL_MOUSEBUTTONDOWN, Centre(canvas()->dismountButton.Get())); }},
        {[&] { return engine::Time::GameTime() > 1.5f; },
         [&] { Push(SDL_MOUSEBUTTONUP, Centre(canvas()->dismountButton.Get())); }},
        {[&] { return controller()->dismountArrow->isUsed; },
         [&] {
             arrowUsed = true;
             Push(SDL_MOUSEBUTTONDOWN, Centre(Child("Pause")));
             Push(SDL_MOUSEBUTTONUP, Centre(Child("Pause")));
         }},
        {[&] { return shown(canvas()->menuGroup.Get()); },
         [&] {
             paused = true;
             Push(SDL_MOUSEBUTTONDOWN, Centre(Child("Pause Menu/Panel/Continue")));
             Push(SDL_MOUSEBUTTONUP, Centre(Child("Pause Menu/Panel/Continue")));
         }},
        {[&] { return shown(Child("Game End/Restart")); },
         [&] {
             ended = controller()->gameState() == game::GameState::after_gameplay;
             Push(SDL_MOUSEBUTTONDOWN, Centre(Child("Game End/Restart")));
             Push(SDL_MOUSEBUTTONUP, Centre(Child("Game End/Restart")));
         }},
    };
    size_t next = 0;
    long nextFrame = 30;
    long restartFrame = -1;
    engine::WindowSettings settings;
    settings.maxFrames = 60 * 40;
    settings.beforeFrame = [&](long frame) {
        if (restartFrame > 0 && frame == restartFrame + 30) engine.RequestQuit();
        if (next >= steps.size() || frame < nextFrame || canvas() == nullptr) return;
        if (!steps[next].ready()) return;
        steps[next].act();
        if (next + 1 == steps.size()) restartFrame = frame;
        ++next;
        nextFrame = frame + 20;
    };
    EXPECT_EQ(engine::RunWindowLoop(engine, settings), 0);

    // A window that loses focus pauses the game; say so when the run stalls.
    EXPECT_EQ(next, steps.size()) << "stopped before step " << next
                                  << (engine.IsPaused() ? " with the game paused by the window"
                                                        : "");
    EXPECT_GT(engine::Preferences::GetFloat(game::PrefKeys::rampHeight, 0.5f), 0.7f)
        << "the slider raised the ramp";
    EXPECT_TRUE(arrowUsed);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(ended);
    ASSERT_NE(controller(), nullptr);
    EXPECT_NE(controller(), firstController) << "the restart reloaded the level";
    EXPECT_EQ(controller()->gameState(), game::GameState::before_gameplay);
}

}  // namespace
