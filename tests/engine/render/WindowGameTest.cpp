#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/WindowGame.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderDevice.h"

using namespace engine;

namespace {

// A virtual X display for the length of a test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
        number = 90 + static_cast<int>(::getpid() % 400);
        const std::string display = ":" + std::to_string(number);
        pid = ::fork();
        if (pid == 0) {
            ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!std::filesystem::exists(socket)) return;
        const char* old = std::getenv("DISPLAY");
        if (old != nullptr) previous = old;
        ::setenv("DISPLAY", display.c_str(), 1);
        ready = true;
    }
    ~VirtualDisplay() {
        if (previous.empty()) {
            ::unsetenv("DISPLAY");
        } else {
            ::setenv("DISPLAY", previous.c_str(), 1);
        }
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool ready = false;

private:
    int number = 0;
    pid_t pid = -1;
    std::string previous;
};

class FrameCounter : public Behaviour {
public:
    int frames = 0;
    int pauses = 0;
    void Update() override { ++frames; }
    void OnApplicationPause(bool paused) override {
        if (paused) ++pauses;
    }
};

void Push(SDL_Event event) {
    SDL_PushEvent(&event);
}

void PushClick(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    Push(e);
}

void PushFocus(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
}

}  // namespace

TEST(WindowGame, RunsFramesTakesAScriptedClickAndQuitsOnEscape) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    Engine engine;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 0, -10});
    GameObject::Create("Box")->AddComponent<SpriteRenderer>()->sprite =
        Sprite::Create(Texture::White(), {0.5f, 0.5f}, 1.0f);
    auto* counter = GameObject::Create("Counter")->AddComponent<FrameCounter>();

    // What an interface listener sees of the click.
    int clicks = 0;
    Vector2 clickedAt(0);
    engine.GetSystem<WindowEvents>().AddListener([&](const SDL_Event& e) {
        if (e.type != SDL_MOUSEBUTTONUP) return false;
        ++clicks;
        clickedAt = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        return true;
    });
    bool pausedDuringFocusLoss = false;
    Uint32 centre = 0;
    Uint32 corner = 0;
    WindowSettings settings;
    settings.maxFrames = 600;  // a safety net: Escape should end it long before
    settings.beforeFrame = [&](long frame) {
        if (frame == 10) PushClick(640, 360);
        if (frame == 20) PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 21) pausedDuringFocusLoss = engine.IsPaused();
        if (frame == 22) PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (frame == 25) {
            // What the last frame put in the window: the white box in the middle.
            auto* device = dynamic_cast<SdlRenderDevice*>(&engine.GetSystem<Renderer>().Device());
            ASSERT_NE(device, nullptr);
            const SDL_Rect middle{device->Width() / 2, device->Height() / 2, 1, 1};
            const SDL_Rect topLeft{2, 2, 1, 1};
            SDL_RenderReadPixels(device->Renderer(), &middle, SDL_PIXELFORMAT_RGBA32, &centre, 4);
            SDL_RenderReadPixels(device->Renderer(), &topLeft, SDL_PIXELFORMAT_RGBA32, &corner, 4);
        }
        if (frame == 30) PushKey(SDLK_ESCAPE);
    };
    const int code = RunWindowLoop(engine, settings);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickedAt, Vector2(640, 360));
    EXPECT_TRUE(pausedDuringFocusLoss);
    EXPECT_EQ(centre, 0xffffffffu);
    EXPECT_NE(corner, 0xffffffffu);
    EXPECT_FALSE(engine.IsPaused());
    EXPECT_EQ(counter->pauses, 1);
    // Thirty frames ran, less the paused ones; then Escape ended it.
    EXPECT_GE(counter->frames, 25);
    EXPECT_LT(counter->frames, 31);
    EXPECT_GT(engine.GetSystem<Renderer>().Stats().drawables, 0);
    EXPECT_FALSE(engine.GetSystem<Renderer>().Device().Draws()) << "the window's device is gone";
}

TEST(WindowGame, ConsumedBackKeyDoesNotQuitButClosingTheWindowDoes) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    Engine engine;
    auto* counter = GameObject::Create("Counter")->AddComponent<FrameCounter>();
    engine.GetSystem<WindowEvents>().AddListener([](const SDL_Event& e) {
        return e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE;  // a dialog closes
    });
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.maxFrames = 600;
    settings.beforeFrame = [](long frame) {
        if (frame == 5) PushKey(SDLK_ESCAPE);
        if (frame == 15) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    EXPECT_EQ(RunWindowLoop(engine, settings), 0);
    EXPECT_EQ(counter->frames, 14);
}

TEST(WindowGame, TheAppEntryQuitsWhenTheGameAsksTo) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    Engine engine;
    struct Quitter : Behaviour {
        int frames = 0;
        void Update() override {
            if (++frames == 8) Engine::Current().RequestQuit();
        }
    };
    auto* quitter = GameObject::Create("Quitter")->AddComponent<Quitter>();
    EXPECT_EQ(app::RunWindowGame(engine, {}), 0);
    EXPECT_EQ(quitter->frames, 8);
}
