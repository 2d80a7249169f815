#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/sdl/WindowEvents.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderDevice.h"

namespace engine {
namespace {

// Owns SDL's video for the life of the window.
class VideoSession {
public:
    VideoSession() { ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~VideoSession() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    bool ok = false;
};

struct LoopState {
    Engine& engine;
    SDL_Window* window = nullptr;
    bool quit = false;
    bool phone = false;
    bool focusLost = false;
    bool inBackground = false;
    bool backPressed = false;  // the back key went down and no listener took it
    int windowedWidth = 1280;  // the size to go back to from fullscreen
    int windowedHeight = 720;
};

// The game stands still while its window has lost the focus or it is in the background.
void UpdatePause(LoopState& s) {
    s.engine.SetPaused(s.focusLost || s.inBackground);
}

void SetFocusLost(LoopState& s, bool lost) {
    s.focusLost = lost;
    UpdatePause(s);
}

// What a phone's application does when it leaves the screen: the clock and the sound stop (the
// behaviours hear of it through their application-pause hook) and what the preferences hold is
// saved, for the phone may end the process in the background without a quit. Coming back
// resumes both.
void SetInBackground(LoopState& s, bool background) {
    if (s.inBackground == background) return;
    s.inBackground = background;
    UpdatePause(s);
    if (background) Preferences::Save();
}

// Fullscreen on the desktop's resolution, and back to the window's last size (some window systems
// leave the window at the screen's size otherwise).
void ToggleFullscreen(LoopState& s) {
    const bool full = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (full) {
        SDL_SetWindowFullscreen(s.window, 0);
        SDL_SetWindowSize(s.window, s.windowedWidth, s.windowedHeight);
    } else {
        SDL_GetWindowSize(s.window, &s.windowedWidth, &s.windowedHeight);
        SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void HandleEvent(LoopState& s, const SDL_Event& event) {
    const bool consumed = s.engine.GetSystem<WindowEvents>().Dispatch(event);
    switch (event.type) {
        case SDL_QUIT:
            s.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetInBackground(s, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetInBackground(s, false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocusLost(s, true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocusLost(s, false);
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) s.quit = true;
            break;
        case SDL_KEYDOWN:
            if (consumed || event.key.repeat != 0) break;
            // Escape is the back key: it quits unless the game takes it during the frame.
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                s.backPressed = true;
            } else if (event.key.keysym.sym == SDLK_F11) {
                ToggleFullscreen(s);
            } else if (s.phone && event.key.keysym.sym == SDLK_F9) {
                SetInBackground(s, !s.inBackground);
            }
            break;
        default:
            break;
    }
}

}  // namespace

int RunWindowLoop(Engine& engine, const WindowSettings& settings) {
    VideoSession video;
    if (!video.ok) {
        Log::Errorf("The window couldn't open: {}", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The game is played in landscape on phones.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // No high-DPI back buffer: drawing pixels and input positions stay the same units.
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, settings.width), std::max(1, settings.height), flags);
    if (window == nullptr) {
        Log::Errorf("The window couldn't open: {}", SDL_GetError());
        return 1;
    }
    auto device = SdlRenderDevice::CreateForWindow(window, settings.vsync);
    if (!device) {
        SDL_DestroyWindow(window);
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(device->Renderer(), &info);
    const bool paced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Infof("Window {}x{} drawing with {}{}", settings.width, settings.height,
               info.name ? info.name : "?", paced ? " (vsync)" : "");

    Renderer& renderer = engine.GetSystem<Renderer>();
    renderer.SetDevice(std::move(device));

    LoopState state{engine, window};
    state.phone = settings.phone;
    if (settings.phone) {
        engine.GetSystem<InputSystem>().Sdl().SetTouchEmulation(true);
        engine.GetSystem<UISystem>().SetSafeArea(settings.safeArea);
    }
    state.windowedWidth = std::max(1, settings.width);
    state.windowedHeight = std::max(1, settings.height);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long frame = 0;
    while (!state.quit && !engine.QuitRequested()) {
        ++frame;
        if (settings.beforeFrame) settings.beforeFrame(frame);
        // A quit asked for before the frame comes before it.
        if (engine.QuitRequested()) break;
        SDL_Event event;
        WindowEvents& events = engine.GetSystem<WindowEvents>();
        events.TakeBackKeyConsumed();
        while (SDL_PollEvent(&event) != 0)
            HandleEvent(state, event);
        if (state.quit) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const float delta = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        if (engine.IsPaused()) {
            // The clock stands still; keep the picture fresh and the loop idle.
            renderer.Render();
            SDL_WaitEventTimeout(nullptr, 100);
        } else {
            engine.Frame(settings.fixedDelta > 0.0f ? settings.fixedDelta : delta);
        }
        if (state.backPressed) {
            state.backPressed = false;
            const bool taken = events.TakeBackKeyConsumed();
            if (!taken && !engine.GetSystem<InputSystem>().BackKeyTaken()) break;
        }
        if (!paced) {
            // Without vsync, sleep to about 60 frames a second.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            const double wait = 1.0 / 60.0 - spent;
            if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
        if (settings.maxFrames > 0 && frame >= settings.maxFrames) break;
    }
    // The renderer forgets the window before it closes.
    renderer.SetDevice(nullptr);
    SDL_DestroyWindow(window);
    return 0;
}

}  // namespace engine
