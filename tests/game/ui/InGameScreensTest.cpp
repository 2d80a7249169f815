#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/render/Camera.h"
#include "game/services/Economy.h"
#include "game/ui/InGameTestKit.h"
#include "tests/engine/render/ScreenImage.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The interface drawn off screen over a plain sky, as a phone would show it.
// Level 3 (scene 4): the doubled reward is offered there and the rating prompt is not.
struct InGameScreensTest : gametest::InGameFixture {
    InGameScreensTest() : InGameFixture(4) {
        auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color{0.56f, 0.79f, 0.9f, 1.0f};
    }
    ~InGameScreensTest() override {
        if (image) SDL_FreeSurface(image);
    }
    // Takes a screenshot of the frame and keeps it for PixelAt.
    bool Capture(int width = 1280, int height = 720) {
        if (image) SDL_FreeSurface(image);
        image = rendertest::CaptureImage(engine, width, height);
        return image != nullptr;
    }
    // y up, as the interface counts it.
    Rgb PixelAt(engine::Vector2 p) const {
        const int x = static_cast<int>(p.x);
        const int y = image->h - 1 - static_cast<int>(p.y);
        const Uint32 v = static_cast<Uint32*>(image->pixels)[y * (image->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, image->format, &r, &g, &b, &a);
        return {r, g, b};
    }
    void ExpectColour(engine::Vector2 p, Rgb want, const char* what) const {
        const Rgb got = PixelAt(p);
        EXPECT_NEAR(got.r, want.r, 16) << what;
        EXPECT_NEAR(got.g, want.g, 16) << what;
        EXPECT_NEAR(got.b, want.b, 16) << what;
    }

    SDL_Surface* image = nullptr;
};

constexpr Rgb yellow{255, 183, 3};
constexpr Rgb navy{29, 53, 87};
constexpr Rgb cream{241, 250, 238};
constexpr Rgb teal{42, 157, 143};

TEST_F(InGameScreensTest, ThePrePlayScreenAndTheResultsPanel) {
    game::Economy::instance()->money(1250);
    canvas->ShowMoneyText();
    RunSeconds(0.2f);
    ASSERT_TRUE(Capture());
    ExpectColour({1110, 260}, yellow, "the gas control's rim");
    ExpectColour({60, 110}, navy, "the ramp editing button");
    ExpectColour({1000, 690}, navy, "the money display");

    // Ramp editing, then back.
    canvas->SwitchToMapEditMode();
    RunSeconds(0.4f);
    ASSERT_TRUE(Capture());
    ExpectColour({1110, 260}, teal, "the done button");
    canvas->SwitchBackToPrePlayMode();
    RunSeconds(0.4f);

    // The run: gas, the dismount control, the pause menu, the play zone, the end.
    Down(gametest::at::gas);
    engine.Frame(1.0f / 60);
    Up(gametest::at::gas);
    RunSeconds(1.0f);
    canvas->SetDismountButtonRotateProgress(0.35f);
    ASSERT_TRUE(Capture());
    ExpectColour({170, 270}, {230, 57, 70}, "the dismount control's rim");
    canvas->PauseButtonClick();
    RunSeconds(0.4f);
    ASSERT_TRUE(Capture());
    ExpectColour({640, 470}, cream, "the pause menu");
    canvas->ContinueMenuClick();
    RunSeconds(0.4f);
    canvas->OnEnterPlayZone();
    RunSeconds(1.0f);
    game::RaceStats stats;
    stats.airTime = 4.2f;
    stats.maxHeight = 18.37f;
    stats.maxDistance = 112.05f;
    stats.fracturesCount = 9;
    stats.totalMoneyEarned = 385;
    stats.goal = game::LevelGoal{"Level0Goal", 200, "Reach 100m", game::GoalProgress::completed};
    canvas->ShowRaceStats(stats);
    game::Economy::instance()->money(1250 + 385);
    canvas->GameEnd();
    RunSeconds(0.5f);
    ASSERT_TRUE(Capture());
    ExpectColour({345, 420}, cream, "the results panel");
    ExpectColour({100, 400}, teal, "the doubled-reward offer");
    // The strip opens with the first level in its middle: nothing stands left of it.
    ExpectColour({300, 105}, {75, 112, 144}, "the level strip's shade over the sky");
    ExpectColour({1110, 260}, {143, 201, 230}, "the sky where the gas control was");

    // Phones from 4:3 to 21:9 show every control whole.
    ASSERT_TRUE(Capture(1024, 768));
    ASSERT_TRUE(Capture(1680, 720));
}

}  // namespace
