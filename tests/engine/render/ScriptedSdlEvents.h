#pragma once

#include <SDL2/SDL.h>

#include "engine/math/Types.h"

// Events pushed into SDL's queue as a player would make them; the window loop polls them.
namespace scripted {

// The left button going down or up at a window point (top-left origin).
inline void PushButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

inline void PushClick(int x, int y) {
    PushButton(true, x, y);
    PushButton(false, x, y);
}

// The same at a point of the interface, which counts from the bottom of a window `height` tall.
inline void PushButtonAt(bool down, engine::Vector2 at, int height = 720) {
    PushButton(down, static_cast<int>(at.x), static_cast<int>(static_cast<float>(height) - at.y));
}

inline void PushClickAt(engine::Vector2 at, int height = 720) {
    PushButtonAt(true, at, height);
    PushButtonAt(false, at, height);
}

// A key pressed and let go.
inline void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

inline void PushFocus(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// The window closed.
inline void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace scripted
