/*
 * Plays the strip of level buttons shown after a run, and the manager that switches between the
 * in-game interface and the shops. The tests write prices, progress keys and a balance, press the
 * buttons' own components, then read states, sounds, dialog text, the active scene and the saved
 * keys. Prices and progress are written first and UpdateLevelButtons runs after them, directly or
 * through SetBalance, so the buttons match the data before a press. A level's scene number is the
 * level plus one, because scene 0 is the menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/ui/FadeSettings.h"
#include "game/ui/InGameTestKit.h"
#include "game/ui/ScrollButton.h"

using engine::Preferences;
using game::ScrollLevelButtonState;
namespace keys = game::PrefKeys;

namespace {

// The end-of-run strip of a level scene (scene 5, level 4).
struct LevelButtonsTest : gametest::InGameFixture {
    LevelButtonsTest() {
        canvas->GameEnd();
        RunSeconds(0.4f);
    }
    game::ScrollButton& Level(int i) { return *canvas->levelsButtons[static_cast<size_t>(i)]; }
    // The frame after the press lets a scene load requested by it take place before a test reads
    // ActiveScene.
    void Click(int i) {
        Level(i).GetGameObject().GetComponent<engine::Button>()->Press();
        engine.Frame(1.0f / 60);
    }
    // Button 0 is "Yes" and 1 is "No". No frame runs here, so two answers in a row fall within the
    // same frame, and a caller expecting a new scene must run a frame itself.
    void Answer(int button) {
        game::DialogWindow* dialog = game::DialogWindow::instance.Get();
        dialog->doubleButtonGroup.buttons[static_cast<size_t>(button)].buttonComponent->Press();
    }
    void AnswerOk() {
        game::DialogWindow* dialog = game::DialogWindow::instance.Get();
        dialog->singleButtonGroup.buttons[0].buttonComponent->Press();
    }
    // The states depend on the balance as well as on progress, so the buttons are refreshed as
    // soon as the money changes.
    void SetBalance(int money) {
        game::Economy::instance()->money(money);
        canvas->UpdateLevelButtons();
    }
    int ActiveScene() const { return engine::SceneManager::GetActiveScene().BuildIndex(); }
};

TEST_F(LevelButtonsTest, StatesComeFromTheSavedProgressAndTheBalance) {
    ASSERT_EQ(canvas->levelsButtons.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Level(i).levelID, i);  // the list position is the level
    Level(3).levelPrice = 1000;
    // Level 5 is open through its saved progress, while level 0 must stay open even with a saved
    // 0.
    Preferences::SetInt(keys::LevelProgressKey(5), 1);
    Preferences::SetInt(keys::LevelProgressKey(0), 0);
    struct Case {
        int balance;
        ScrollLevelButtonState level3;
    };
    // The price is 1000, so 999 is the last balance that leaves level 3 out of reach and 1000 the
    // first that makes it purchasable.
    for (const Case& c :
         {Case{0, ScrollLevelButtonState::locked}, Case{999, ScrollLevelButtonState::locked},
          Case{1000, ScrollLevelButtonState::locked_can_purchase},
          Case{50000, ScrollLevelButtonState::locked_can_purchase}}) {
        SetBalance(c.balance);
        EXPECT_EQ(Level(3).state(), c.level3) << c.balance;
        EXPECT_EQ(Level(0).state(), ScrollLevelButtonState::unlocked) << c.balance;
        EXPECT_EQ(Level(5).state(), ScrollLevelButtonState::unlocked) << c.balance;
        // The lock shows in both locked states: being able to pay does not open the level yet.
        EXPECT_EQ(Level(3).lockedGroup->ActiveSelf(), true);
        EXPECT_EQ(Level(5).lockedGroup->ActiveSelf(), false);
        EXPECT_EQ(Level(3).priceText->text, "1000 $");
    }
}

// A level whose quarter price comes to nothing (the free first level) keeps the standard offer.
TEST_F(LevelButtonsTest, AnOpenLevelStartsAndSetsTheCoinsOfferToAQuarterOfItsPrice) {
    struct Case {
        int price, rewarded;
    };
    // 1000 / 4 gives 250. In whole numbers 3 / 4 is 0, as is 0 / 4, so both of those cases expect
    // 500.
    for (const Case& c : {Case{1000, 250}, Case{3, 500}, Case{0, 500}}) {
        // The click of the previous pass left scene 5, so each pass enters it again and builds the
        // interface anew before touching a button.
        EnterScene(5);
        BuildInterface();
        canvas->GameEnd();
        RunSeconds(0.4f);
        Level(7).levelPrice = c.price;
        Preferences::SetInt(keys::LevelProgressKey(7), 1);
        canvas->UpdateLevelButtons();
        Click(7);
        EXPECT_EQ(ActiveScene(), 8);
        EXPECT_EQ(Preferences::GetInt(keys::rewardedMoney), c.rewarded);
        EXPECT_EQ(Preferences::GetInt(keys::levelSelected), 7);
    }
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt(keys::levelSelected), 7);  // saved before the load
}

TEST_F(LevelButtonsTest, BuyingWithEnoughMoneyChargesOnceSavesAndStartsTheLevel) {
    Level(3).levelPrice = 1000;
    SetBalance(1000);
    sounds.played.clear();
    Click(3);
    EXPECT_EQ(DialogText(), "Buy?");
    EXPECT_EQ(game::Economy::instance()->money(), 1000);  // nothing happens before the answer
    // The balance covers the price exactly once, and no frame separates the two answers.
    Answer(0);
    Answer(0);  // a second "Yes" while the dialog fades out
    EXPECT_EQ(game::Economy::instance()->money(), 0);
    // Comparing the whole list rules out a second "purchase" as well as a "no-money" from the
    // repeated answer.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"click", "purchase"}));
    EXPECT_EQ(Level(3).state(), ScrollLevelButtonState::unlocked);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(ActiveScene(), 4);
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt(keys::LevelProgressKey(3)), 1);
    EXPECT_EQ(Preferences::GetInt(keys::levelSelected), 3);
    // Buying a level here also sets the coins offer, by the same quarter rule: 1000 / 4 = 250.
    EXPECT_EQ(Preferences::GetInt(keys::rewardedMoney), 250);
    EXPECT_EQ(Preferences::GetInt(keys::money), 0);
}

TEST_F(LevelButtonsTest, WithoutEnoughMoneyALevelOnlySoundsNoMoney) {
    Level(3).levelPrice = 1000;
    // One short of the price, so the click is refused before any question is asked.
    SetBalance(999);
    sounds.played.clear();
    Click(3);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"click", "no-money"}));
    EXPECT_EQ(DialogText(), "");
    EXPECT_EQ(game::Economy::instance()->money(), 999);
    EXPECT_EQ(ActiveScene(), 5);
    EXPECT_EQ(Preferences::GetInt(keys::LevelProgressKey(3)), 0);
}

TEST_F(LevelButtonsTest, SayingNoKeepsTheMoneyAndTheLevel) {
    Level(3).levelPrice = 1000;
    SetBalance(1500);
    Click(3);
    Answer(1);
    RunSeconds(0.4f);
    EXPECT_EQ(game::Economy::instance()->money(), 1500);
    // 1500 still covers the price of 1000, so after "No" the level goes on being offered.
    EXPECT_EQ(Level(3).state(), ScrollLevelButtonState::locked_can_purchase);
    EXPECT_EQ(ActiveScene(), 5);
}

TEST_F(LevelButtonsTest, ALevelWhoseSceneDoesNotExistSaysSoAndChangesNothing) {
    // Only the menu and levels 0 to 5 are built.
    std::vector<engine::SceneEntry> built(engine.BuildList().begin(),
                                          engine.BuildList().begin() + 7);
    // Seven entries are scenes 0 to 6, so level 5 (scene 6) is the last that can start. Level 7
    // would need scene 8 and level 9 scene 10.
    engine.SetBuildList(built);
    Preferences::SetInt(keys::LevelProgressKey(7), 1);
    // A value that neither click would write, so the check for 2 below shows that a refused start
    // leaves the selection alone.
    Preferences::SetInt(keys::levelSelected, 2);
    SetBalance(100000);
    sounds.played.clear();
    engine::LogCapture log;
    Click(7);  // bought, no scene
    RunSeconds(0.2f);
    EXPECT_EQ(DialogText(), "Coming soon!");
    AnswerOk();
    RunSeconds(0.4f);
    Click(9);  // affordable, no scene
    RunSeconds(0.2f);
    EXPECT_EQ(DialogText(), "Coming soon!");
    AnswerOk();
    RunSeconds(0.4f);
    EXPECT_TRUE(log.Contains("Level 7 has no scene yet (scene 8 is not in the build list)"));
    EXPECT_TRUE(log.Contains("Level 9 has no scene yet (scene 10 is not in the build list)"));
    EXPECT_EQ(ActiveScene(), 5);
    EXPECT_EQ(game::Economy::instance()->money(), 100000);
    EXPECT_EQ(Preferences::GetInt(keys::levelSelected), 2);
    // One click for each level button and nothing else: a missing scene is noticed before money is
    // considered.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"click", "click"}));
    // A level that exists still starts.
    Preferences::SetInt(keys::LevelProgressKey(5), 1);
    canvas->UpdateLevelButtons();
    Click(5);
    EXPECT_EQ(ActiveScene(), 6);
}

// The window manager: a shop opens only from the in-game interface and closes back to it.
struct RecordingShop : engine::Behaviour, game::IShopWindow {
    // Counts instead of flags, so that a window opened or closed twice also fails the test.
    int opened = 0, closed = 0, moneyShown = 0;
    void OnWindowOpen() override { ++opened; }
    void OnWindowClose() override { ++closed; }
    void ShowMoneyText() override { ++moneyShown; }
    // Passes on to the game's own fade for this object, because the test reads whether the shop is
    // active after each switch.
    void FadeAlpha(bool inOrOut) override {
        game::FadeAlpha(inOrOut, nullptr, GetGameObject(), 0.2f, 0.3f, {}, true);
    }
};

TEST_F(LevelButtonsTest, TheWindowManagerSwitchesBetweenTheInterfaceAndOneShop) {
    auto makeShop = [](const char* name) {
        engine::GameObject* shop = engine::GameObject::Create(name);
        // Both shops start inactive, so an active one later can only have been shown by the
        // switch.
        shop->SetActive(false);
        return shop->AddComponent<RecordingShop>();
    };
    RecordingShop* vehicles = makeShop("Vehicle Shop");
    RecordingShop* outfits = makeShop("Outfit Shop");
    manager->vehicleShop.Reset(&vehicles->GetGameObject());
    manager->outfitManager.Reset(&outfits->GetGameObject());
    sounds.played.clear();

    manager->OpenVehicleShop();
    RunSeconds(0.4f);
    EXPECT_EQ(manager->currentOpenedWindow, game::GameCanvasWindow::vehicle);
    EXPECT_EQ(vehicles->opened, 1);
    EXPECT_EQ(vehicles->moneyShown, 1);
    EXPECT_TRUE(vehicles->GetGameObject().ActiveSelf());
    EXPECT_FALSE(canvas->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Network().IsBannerVisible());

    // The banner is requested while a shop covers the interface. It must stay hidden until the
    // return to the interface, where it is expected without a second request.
    Network().SetFailLoads(false);
    ads->ShowBanner();
    manager->OpenOutfitWindow();  // only from the in-game interface
    RunSeconds(0.4f);
    EXPECT_EQ(outfits->opened, 0);
    EXPECT_FALSE(outfits->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Network().IsBannerVisible());
    EXPECT_EQ(manager->currentOpenedWindow, game::GameCanvasWindow::vehicle);

    manager->OpenInGameWindow();
    RunSeconds(0.4f);
    EXPECT_EQ(vehicles->closed, 1);
    EXPECT_FALSE(vehicles->GetGameObject().ActiveSelf());
    EXPECT_TRUE(canvas->GetGameObject().ActiveSelf());
    EXPECT_EQ(manager->currentOpenedWindow, game::GameCanvasWindow::inGame);
    EXPECT_TRUE(Network().IsBannerVisible());
    // Three requests, three clicks: the refused outfit shop is heard too.
    EXPECT_EQ(sounds.Count("click"), 3);
}

}  // namespace
