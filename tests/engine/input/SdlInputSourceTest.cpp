#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/platform/sdl/WindowEvents.h"

namespace engine {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The phone mode: the mouse is a finger. It touches while the primary button is held and moves
// only then; the other buttons are not on a touch screen. (The first finger doubles as mouse
// button 0, on a phone as on a desktop.)
TEST(SdlInputSource, TheMouseIsAFingerWhenTouchesAreEmulated) {
    Engine engine;
    InputSystem& input = engine.GetSystem<InputSystem>();
    SdlInputSource& sdl = input.Sdl();
    sdl.SetScreenSize(854, 480);
    sdl.SetTouchEmulation(true);

    sdl.Push(Motion(10, 10));  // hovering: no finger
    sdl.Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));

    sdl.Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 80));
    sdl.Push(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));  // a real finger beside it
    engine.Frame(1.0f / 60);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 400));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    sdl.Push(Motion(130, 80));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 400));

    sdl.Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 80));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::ended);
    sdl.Push(Motion(200, 200));
    engine.Frame(1.0f / 60);
    ASSERT_EQ(Input::TouchCount(), 1) << "the lifted finger is gone and does not hover";
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

// The window's events as the window game pushes them: positions turn bottom-left, fingers get
// small pointer ids, and SDL's mouse copies of touches are dropped.
TEST(SdlInputSource, TurnsWindowEventsIntoInput) {
    Engine engine;
    InputSystem& input = engine.GetSystem<InputSystem>();
    SdlInputSource& sdl = input.Sdl();
    sdl.SetScreenSize(1280, 720);

    EXPECT_TRUE(sdl.Push(Key(SDL_KEYDOWN, SDLK_AC_BACK)));
    EXPECT_TRUE(sdl.Push(Key(SDL_KEYDOWN, SDLK_d)));
    EXPECT_TRUE(sdl.Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20)));
    EXPECT_TRUE(sdl.Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)));
    EXPECT_TRUE(sdl.Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(sdl.Push(quit));
    engine.Frame(1.0f / 60);

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::escape)) << "the phone's back key";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 700));
    // The finger takes the next free id: the mouse holds pointer 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(640, 540));

    sdl.Push(Key(SDL_KEYDOWN, SDLK_d, 1));  // a repeat changes nothing
    sdl.Push(Key(SDL_KEYUP, SDLK_d));
    sdl.Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    sdl.Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 20));
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::d));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::ended);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // With the finger gone, the next one gets id 1 again.
    sdl.Push(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
    sdl.Push(Key(SDL_KEYDOWN, SDLK_LEFT));
    engine.Frame(1.0f / 60);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    // The window loses the focus: the ups will never come, so nothing stays held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(sdl.Push(focus)) << "window events are the window game's too";
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::left_arrow));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::canceled);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    // The window loop hands its events to the window's listeners: input is one of them, and
    // leaves the back key to the others.
    EXPECT_FALSE(engine.GetSystem<WindowEvents>().Dispatch(Key(SDL_KEYDOWN, SDLK_ESCAPE)));
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::escape));
}

}  // namespace
}  // namespace engine
