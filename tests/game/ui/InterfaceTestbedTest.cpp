#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/samples/InterfaceShowcase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/DialogWindow.h"
#include "tests/engine/render/ScreenImage.h"
#include "tests/game/GameTestKit.h"

namespace {
using engine::InputEvent;
using engine::PointerPhase;
using engine::Vector2;

// Screen points of the testbed's layout on 1280 x 720.
constexpr Vector2 yesButton{570, 240};
constexpr Vector2 dialogBox{700, 340};
constexpr Vector2 holdButton{1080, 170};
constexpr Vector2 fadingPanel{260, 400};

struct Rgb {
    int r, g, b;
};

// The colour at a point of a screenshot (y up, as the interface counts it).
Rgb PixelAt(SDL_Surface* image, Vector2 p) {
    const int x = static_cast<int>(p.x);
    const int y = image->h - 1 - static_cast<int>(p.y);
    const Uint32 value = static_cast<Uint32*>(image->pixels)[y * (image->pitch / 4) + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, image->format, &r, &g, &b, &a);
    return {r, g, b};
}

void ExpectColour(SDL_Surface* image, Vector2 p, Rgb want, const char* what) {
    const Rgb got = PixelAt(image, p);
    EXPECT_NEAR(got.r, want.r, 12) << what;
    EXPECT_NEAR(got.g, want.g, 12) << what;
    EXPECT_NEAR(got.b, want.b, 12) << what;
}

class InterfaceTestbed : public ::testing::Test, protected gametest::GameSession {
protected:
    InterfaceTestbed() : GameSession(Start::headless) {}
    game::InterfaceShowcase* showcase = nullptr;

    void SetUp() override {
        ASSERT_TRUE(LoadTestScene("InterfaceTestbed")) << engine::SceneLoader::LastFault();
        showcase = engine::FindObjectOfType<game::InterfaceShowcase>();
        ASSERT_NE(showcase, nullptr);
    }
    // A finger at a screen point, through the input queue as a touch screen would give it.
    void Pointer(int id, PointerPhase phase, Vector2 at) {
        engine.GetSystem<engine::InputSystem>().Queue(InputEvent::Pointer(id, phase, at));
    }
};

TEST_F(InterfaceTestbed, TheDialogAsksFirstThenTheHeldButtonIsPolledEveryFrame) {
    Frames(25);
    game::DialogWindow* dialog = game::DialogWindow::instance.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->canvasRoot->ActiveSelf());
    EXPECT_TRUE(dialog->doubleButtonGroup.groupRoot->ActiveSelf());
    EXPECT_FALSE(dialog->singleButtonGroup.groupRoot->ActiveSelf());

    // The shade of the open dialog covers the rest of the interface.
    EXPECT_EQ(engine::EventSystem::Current().Raycast(holdButton)->GetName(), "Shade");
    SDL_Surface* shot = rendertest::CaptureImage(engine);
    ASSERT_NE(shot, nullptr);
    ExpectColour(shot, dialogBox + Vector2(0, 40), {0xf1, 0xfa, 0xee}, "the dialog's panel");
    ExpectColour(shot, yesButton + Vector2(0, -25), {0x2a, 0x9d, 0x8f}, "the yes button");
    SDL_FreeSurface(shot);

    Pointer(0, PointerPhase::down, yesButton);
    Pointer(0, PointerPhase::up, yesButton);
    Frames(3);
    EXPECT_EQ(showcase->answer, "yes");
    Frames(20);
    EXPECT_FALSE(dialog->canvasRoot->ActiveSelf());

    // Two thumbs: one holds the button, the other taps elsewhere meanwhile.
    Pointer(1, PointerPhase::down, holdButton);
    Frames(10);
    Pointer(2, PointerPhase::down, {640, 500});
    Pointer(2, PointerPhase::up, {640, 500});
    Frames(20);
    Pointer(1, PointerPhase::up, holdButton);
    Frames(10);
    EXPECT_EQ(showcase->heldFrames, 30);
    EXPECT_EQ(showcase->holdButton->customButtonPressureState,
              game::CustomButtonPressureState::released);

    // The group fades out a second after the start and back in a second later.
    EXPECT_GE(showcase->fades, 1);
    shot = rendertest::CaptureImage(engine);
    ASSERT_NE(shot, nullptr);
    SDL_FreeSurface(shot);
    nlohmann::json summary;
    showcase->Report(summary);
    EXPECT_EQ(summary["answer"], "yes");
    EXPECT_EQ(summary["dialogShown"], false);
}

}  // namespace
