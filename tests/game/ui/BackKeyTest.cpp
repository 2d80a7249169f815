// The back key (Escape on a desktop) in a level and on the menu: it closes the window on top, or
// opens the pause panel, or asks "Quit?" on the menu; the game always takes it, so it never quits
// the window game by itself.
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/time/Time.h"
#include "game/services/Economy.h"
#include "game/ui/InGameTestKit.h"

namespace {

using game::GameCanvasState;

struct BackKeyTest : gametest::InGameFixture {};

TEST_F(BackKeyTest, InALevelItClosesTheWindowOnTopOrOpensThePausePanel) {
    // Nothing open: the pause panel, which holds the game.
    EXPECT_TRUE(PressBackKey());
    RunSeconds(0.4f);
    EXPECT_TRUE(Shown(canvas->menuGroup));
    EXPECT_TRUE(canvas->IsPaused());
    EXPECT_TRUE(engine::Time::GameClockHeld());
    // The panel open: Continue.
    EXPECT_TRUE(PressBackKey());
    RunSeconds(0.4f);
    EXPECT_FALSE(Shown(canvas->menuGroup));
    EXPECT_FALSE(engine::Time::GameClockHeld());

    // Each window on top closes by itself, and the game does not pause under it.
    struct Case {
        const char* window;
        std::function<void()> open;
        std::function<bool()> closed;
    };
    const Case cases[] = {
        {"the dialog", [] { game::ShowNotification("Error!"); },
         [this] { return DialogText().empty(); }},
        {"the ramp editor", [this] { canvas->SwitchToMapEditMode(); },
         [this] {
             return canvas->canvasState == GameCanvasState::before_gameplay &&
                    !Shown(canvas->editMapGroup) && Shown(canvas->preplayGroup);
         }},
        {"the rating prompt", [this] { canvas->FadeAlpha(true, canvas->gameRateMe.Get()); },
         [this] { return !Shown(canvas->gameRateMe); }},
        {"a shop",
         [this] {
             manager->vehicleShop.Reset(engine::GameObject::Create("Vehicle Shop"));
             manager->OpenVehicleShop();
         },
         [this] {
             return manager->currentOpenedWindow == game::GameCanvasWindow::inGame &&
                    Shown(engine::Ref<engine::GameObject>(&canvas->GetGameObject()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.open();
        RunSeconds(0.4f);
        ASSERT_FALSE(c.closed());
        EXPECT_TRUE(PressBackKey());
        RunSeconds(0.4f);
        EXPECT_TRUE(c.closed());
        EXPECT_FALSE(canvas->IsPaused());
        EXPECT_FALSE(Shown(canvas->menuGroup));
    }
}

// A shop button shows only with its shop behind it: without one, the button hides and asking for
// a shop keeps the interface, so no button leaves the player in an empty window.
TEST_F(BackKeyTest, AShopButtonShowsOnlyWithItsShop) {
    EXPECT_TRUE(Shown(canvas->outfitMenuButton)) << "the level's interface carries both shops";
    manager->outfitManager.Reset(nullptr);
    manager->vehicleShop.Reset(nullptr);
    manager->Start();
    EXPECT_FALSE(Shown(canvas->outfitMenuButton));
    manager->OpenOutfitWindow();
    manager->OpenVehicleShop();
    RunSeconds(0.4f);
    EXPECT_EQ(manager->currentOpenedWindow, game::GameCanvasWindow::inGame);
    EXPECT_TRUE(canvas->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown(canvas->preplayGroup));
}

TEST(BackKeyOnTheMenu, AsksQuitInTheDialogAndQuitsOnlyOnYes) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    ASSERT_TRUE(session.Load(0)) << engine::SceneLoader::LastFault();
    session.RunSeconds(0.2f);
    const game::DialogWindow* dialog = game::DialogWindow::instance.Get();
    ASSERT_NE(dialog, nullptr);
    auto asking = [dialog] { return dialog->IsOpen() && dialog->dialogText->text == "Quit?"; };

    EXPECT_TRUE(session.PressBackKey());
    EXPECT_TRUE(asking());
    EXPECT_TRUE(session.PressBackKey());  // the back key again: not quitting after all
    session.RunSeconds(0.4f);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(session.engine.QuitRequested());

    EXPECT_TRUE(session.PressBackKey());
    ASSERT_TRUE(asking());
    dialog->doubleButtonGroup.buttons[1].buttonComponent->Press();  // "No"
    EXPECT_FALSE(session.engine.QuitRequested());
    session.RunSeconds(0.4f);
    EXPECT_TRUE(session.PressBackKey());
    dialog->doubleButtonGroup.buttons[0].buttonComponent->Press();  // "Yes"
    EXPECT_TRUE(session.engine.QuitRequested());
}

}  // namespace
