/*
 * Runs the real window loop on a virtual X display and checks how it handles input, focus,
 * quitting and fullscreen. The beforeFrame hook pushes SDL events at chosen frame numbers, the
 * loop polls them, and behaviours or the hook itself record what came of them for checking once
 * the loop has returned. Each test creates its display before its engine, so the engine is
 * destroyed while the display still exists. Where no display can be started, the tests are
 * skipped.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/WindowGame.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/platform/sdl/WindowEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScriptedSdlEvents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/render/sdl/SdlRenderDevice.h"

using namespace engine;
using scripted::PushClick;
using scripted::PushFocus;
using scripted::PushKey;
using scripted::PushQuit;

namespace {

// Counts frames and pauses and what input showed it, as game code sees them. With
// `takeBackKeys` it handles that many back-key presses (a dialog closing on the back key).
class FrameCounter : public Behaviour {
public:
    int frames = 0;
    int pauses = 0;
    int clicks = 0;
    Vector3 clickedAt{0.0f};
    int takeBackKeys = 0;
    void Update() override {
        ++frames;
        if (Input::GetMouseButtonDown(0)) {
            ++clicks;
            clickedAt = Input::MousePosition();
        }
        // Each handled press uses up one of takeBackKeys. Once it is zero the press is left
        // unconsumed, and the window loop then quits on it.
        if (Input::GetKeyDown(KeyCode::escape) && takeBackKeys > 0) {
            --takeBackKeys;
            Engine::Current().GetSystem<WindowEvents>().ConsumeBackKey();
        }
    }
    // Called with false on resuming too, so only the calls that begin a pause are counted.
    void OnApplicationPause(bool paused) override {
        if (paused) ++pauses;
    }
};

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

    // Raw listeners see every event before input does.
    int rawClicks = 0;
    engine.GetSystem<WindowEvents>().AddListener([&](const SDL_Event& e) {
        if (e.type == SDL_MOUSEBUTTONUP) ++rawClicks;
        // Returning false lets the event go on to input, where the counter must see the same
        // click.
        return false;
    });
    bool pausedDuringFocusLoss = false;
    Uint32 centre = 0;
    Uint32 corner = 0;
    WindowSettings settings;
    settings.maxFrames = 600;  // a safety net: Escape should end it long before
    settings.beforeFrame = [&](long frame) {
        // Press and release arrive before the same frame, yet the counter must still see the
        // button go down once. The y of 300 from the top becomes 720 - 300 = 420 in input
        // coordinates.
        if (frame == 10) PushClick(640, 300);
        if (frame == 20) PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
        // The event pushed before frame 20 has been polled by now. The hook has to keep being
        // called while the engine is paused, or frame 22 would never come to give the focus back.
        if (frame == 21) pausedDuringFocusLoss = engine.IsPaused();
        if (frame == 22) PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (frame == 25) {
            // What the last frame put in the window: the white box in the middle.
            auto* device = dynamic_cast<SdlRenderDevice*>(&engine.GetSystem<Renderer>().Device());
            // A failed assertion here returns from the hook only; centre then stays 0 and the
            // check after the loop fails as well.
            ASSERT_NE(device, nullptr);
            const SDL_Rect middle{device->Width() / 2, device->Height() / 2, 1, 1};
            const SDL_Rect topLeft{2, 2, 1, 1};
            // One pixel is read into one Uint32, hence a pitch of 4 bytes. White is 0xffffffff in
            // any byte order.
            SDL_RenderReadPixels(device->Renderer(), &middle, SDL_PIXELFORMAT_RGBA32, &centre, 4);
            SDL_RenderReadPixels(device->Renderer(), &topLeft, SDL_PIXELFORMAT_RGBA32, &corner, 4);
        }
        if (frame == 30) PushKey(SDLK_ESCAPE);
    };
    EXPECT_EQ(RunWindowLoop(engine, settings), 0);
    EXPECT_EQ(rawClicks, 1);
    EXPECT_EQ(counter->clicks, 1);
    // Input counts from the bottom of the 720-pixel window.
    EXPECT_EQ(counter->clickedAt, Vector3(640, 420, 0));
    EXPECT_TRUE(pausedDuringFocusLoss);
    EXPECT_FALSE(engine.IsPaused());
    EXPECT_EQ(counter->pauses, 1);
    EXPECT_EQ(centre, 0xffffffffu);
    EXPECT_NE(corner, 0xffffffffu);
    // Thirty frames less the paused ones, the last with Escape in it.
    EXPECT_GE(counter->frames, 25);
    EXPECT_LE(counter->frames, 30);
    EXPECT_GT(engine.GetSystem<Renderer>().Stats().drawables, 0);
    EXPECT_FALSE(engine.GetSystem<Renderer>().Device().Draws()) << "the window's device is gone";
}

TEST(WindowGame, BackKeyTheGameHandlesDoesNotQuitAndClosingTheWindowDoes) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    struct Case {
        int takeBackKeys;
        long expectedFrames;
    };
    // Escape at frames 5 and 10, the window closed before frame 15.
    for (const Case c : {Case{0, 5}, Case{1, 10}, Case{2, 14}}) {
        // A fresh engine for each case starts the frame count at zero and carries no quit request
        // over. With no press handled, the Escape at frame 5 ends the loop after that frame's
        // update, giving 5; with one handled, the second Escape gives 10. With both handled, the
        // close event ends the loop before frame 15 updates, giving 14.
        Engine engine;
        auto* counter = GameObject::Create("Counter")->AddComponent<FrameCounter>();
        counter->takeBackKeys = c.takeBackKeys;
        WindowSettings settings;
        settings.width = 640;
        settings.height = 360;
        settings.maxFrames = 600;
        settings.beforeFrame = [](long frame) {
            if (frame == 5 || frame == 10) PushKey(SDLK_ESCAPE);
            if (frame == 15) PushQuit();
        };
        EXPECT_EQ(RunWindowLoop(engine, settings), 0);
        EXPECT_EQ(counter->frames, c.expectedFrames) << c.takeBackKeys << " back keys handled";
    }
}

TEST(WindowGame, TheAppEntryQuitsWhenTheGameAsksTo) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    Engine engine;
    struct Quitter : Behaviour {
        int frames = 0;
        void Update() override {
            // The count must stay at 8 after the loop returns, so no further update may follow the
            // request.
            if (++frames == 8) Engine::Current().RequestQuit();
        }
    };
    auto* quitter = GameObject::Create("Quitter")->AddComponent<Quitter>();
    EXPECT_EQ(app::RunWindowGame(engine, {}), 0);
    EXPECT_EQ(quitter->frames, 8);
}

TEST(WindowGame, F11TogglesFullscreenAndTheRendererFollowsTheNewSize) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    Engine engine;
    std::vector<Vector2> sizes;
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.maxFrames = 40;
    // Sizes are sampled just before each F11 and again near the end, which leaves the window at
    // least 14 frames to change size. No quit is pushed, so maxFrames ends this loop, and it must
    // lie beyond the last sample at frame 39.
    settings.beforeFrame = [&](long frame) {
        if (frame == 5 || frame == 20) PushKey(SDLK_F11);
        if (frame == 4 || frame == 19 || frame == 39) {
            sizes.push_back(engine.GetSystem<Renderer>().ScreenSize());
        }
    };
    EXPECT_EQ(RunWindowLoop(engine, settings), 0);
    // Stops the test if a sample is missing, since the indexing below would run past the end.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0], Vector2(640, 360));
    EXPECT_EQ(sizes[1], Vector2(1280, 720)) << "the whole virtual screen";
    EXPECT_EQ(sizes[2], Vector2(640, 360));
}
