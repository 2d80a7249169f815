// The main menu scene as the game ships it, played headless: the level page and its strip, the
// purchase of a level, the options and the sound, the language.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraFollow.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/MainMenuCanvas.h"
#include "game/ui/ScrollController.h"
#include "tests/engine/platform/TestHttpServer.h"
#include "tests/game/GameTestKit.h"

namespace {

using engine::Preferences;
using game::ScrollLevelButtonState;
namespace keys = game::PrefKeys;

// Loads real scenes into a headless session and plays them through the same input queue and
// buttons a player reaches. OpenMenu comes first, because it fills the menu and scroller pointers
// that the other helpers read; OpenLevelPage follows where a test drags or taps, since pointer
// positions are projected through the camera it moves. Tests about saving call Relaunch before
// they read the preferences back. The language override is set through a free function rather than
// on the session, so the destructor clears it for the tests that follow.
struct MainMenuTest : ::testing::Test, gametest::GameSession {
    MainMenuTest() : GameSession(Start::headless) {}
    ~MainMenuTest() override { engine::SetSystemLanguageOverride(std::nullopt); }

    // Returns void because the ASSERT macros need it: they leave the function they stand in, so a
    // failure here ends this helper and not the calling test. A second call loads the scene again
    // and replaces both pointers, so buttons or sources fetched before it belong to the earlier
    // scene.
    void OpenMenu() {
        ASSERT_TRUE(Load(0));
        Frames(2);
        menu = game::MainMenuCanvas::instance.Get();
        ASSERT_NE(menu, nullptr);
        scroller = engine.FindObjectOfType<game::ScrollController>();
        ASSERT_NE(scroller, nullptr);
    }
    // Level 1 has no scene of its own yet: level 0's scene stands in for it.
    void StandInLevelOne() {
        // Scene 0 is the menu and level n sits at build index n + 1. The copy of entry 1 goes on
        // the end of the list, where the purchase test expects it as index 2, the place of level
        // 1.
        auto built = engine.BuildList();
        built.push_back(built[1]);
        engine.SetBuildList(built);
    }
    void OpenLevelPage() {
        menu->ShowLevels();
        RunSeconds(1.0f);  // the camera's move and the fades
    }
    game::ScrollButton& Level(int i) { return *menu->levelsButtons[static_cast<size_t>(i)]; }
    float X(int i) { return Level(i).GetGameObject().GetTransform().Position().x; }
    // Uses the main camera as it stands at the moment of the call, so a point has to be converted
    // after the camera has moved, not before.
    engine::Vector2 ScreenOf(engine::Vector3 world) {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The primary pointer pressed at a world point, moved by dx world units in steps, released.
    void Drag(engine::Vector3 from, float dx) {
        auto& input = engine.GetSystem<engine::InputSystem>();
        using Phase = engine::PointerPhase;
        // A frame runs after each queued event, so the press, the ten moves and the release reach
        // the game as separate steps. With dx = -4 the third move lies at -4 * 3 / 10 = -1.2 units
        // from the press.
        input.Queue(engine::InputEvent::Pointer(0, Phase::down, ScreenOf(from)));
        Frames(1);
        for (int step = 1; step <= 10; ++step) {
            input.Queue(engine::InputEvent::Pointer(
                0, Phase::move, ScreenOf(from + engine::Vector3(dx * step / 10.0f, 0, 0))));
            Frames(1);
        }
        input.Queue(
            engine::InputEvent::Pointer(0, Phase::up, ScreenOf(from + engine::Vector3(dx, 0, 0))));
        Frames(1);
        RunSeconds(1.0f);  // the settle
    }
    // A drag of zero still sends its ten moves, all at the pressed point, so the release counts as
    // a click. The second of settling time is included.
    void Tap(engine::Vector3 at) { Drag(at, 0.0f); }
    // Keeps the scroller's height and depth but sets x to 0, where the strip brings its selected
    // button to rest.
    engine::Vector3 Centre() {
        return scroller->GetGameObject().GetTransform().Position() * engine::Vector3(0, 1, 1);
    }
    // An empty result covers a missing dialog, a missing or hidden root and a missing text field,
    // so tests compare with "" to say that no question is on screen.
    std::string DialogText() const {
        const game::DialogWindow* dialog = game::DialogWindow::instance.Get();
        if (dialog == nullptr || !dialog->canvasRoot || !dialog->canvasRoot->ActiveSelf())
            return {};
        return dialog->dialogText ? dialog->dialogText->text : std::string();
    }
    std::vector<engine::AudioSource*> Sources() {
        return engine.FindObjectsOfType<engine::AudioSource>(true);
    }

    game::MainMenuCanvas* menu = nullptr;
    game::ScrollController* scroller = nullptr;
};

TEST_F(MainMenuTest, AFreshDataFolderOpensOnTheMenuWithOnlyLevelZeroOpen) {
    OpenMenu();
    EXPECT_EQ(menu->moneyText->text, "0 $");
    EXPECT_TRUE(menu->menuGroup->ActiveInHierarchy());
    EXPECT_FALSE(menu->levelButtonsGroup->ActiveInHierarchy());
    OpenLevelPage();
    EXPECT_FALSE(menu->menuGroup->ActiveInHierarchy());
    EXPECT_TRUE(menu->levelButtonsGroup->ActiveInHierarchy());
    EXPECT_NEAR(engine::Camera::Main()->GetGameObject().GetTransform().Position().y, menu->targetY,
                1e-3);
    ASSERT_EQ(menu->levelsButtons.size(), 20u);
    EXPECT_EQ(Level(0).state(), ScrollLevelButtonState::unlocked);
    EXPECT_FALSE(Level(0).lockedGroup->ActiveSelf());
    EXPECT_EQ(Level(0).levelNameTextMesh->text, "First blood");
    // Starting from 0 also requires level 1 to cost something, as the comparison is strict.
    int lastPrice = 0;
    for (int i = 1; i < 20; ++i) {
        EXPECT_EQ(Level(i).state(), ScrollLevelButtonState::locked) << i;
        EXPECT_TRUE(Level(i).lockedGroup->ActiveSelf()) << i;
        EXPECT_EQ(Level(i).priceTextMesh->text, std::to_string(Level(i).levelPrice) + " $");
        EXPECT_GT(Level(i).levelPrice, lastPrice) << "prices rise with the level";
        lastPrice = Level(i).levelPrice;
    }
}

TEST_F(MainMenuTest, TheStripSettlesOnTheCentredLevelAfterADrag) {
    OpenMenu();
    OpenLevelPage();
    struct Case {
        float drag;  // world units; the strip follows the pointer
        int selected;
    };
    // From level 0 at the centre, buttons 4 units apart.
    const Case cases[] = {
        {+1.0f, 0},  // a short pull settles back on the same level
        {+1.8f, 1},  // pulled more than 1.5 to the right with the same level nearest: the next
        {-1.8f, 0},  // and to the left: the previous one
        {-1.8f, 0},  // the first level does not step past the start
        {-8.2f, 2},  // a long drag settles on the level nearest the centre
    };
    // The cases form a chain: each drag starts where the last one settled, so their order matters.
    // At +1.8 level 0 is still nearest (1.8 off against 5.8 for level 1), and being past 1.5 it
    // gives way to level 1. At -8.2 from level 0, level 2 stands at 8 - 8.2 = -0.2 and is simply
    // the nearest.
    for (const Case& c : cases) {
        Drag(Centre(), c.drag);
        ASSERT_NE(scroller->selected.Get(), nullptr);
        EXPECT_EQ(scroller->selected->levelID, c.selected) << "drag " << c.drag;
        EXPECT_NEAR(X(c.selected), 0.0f, 0.05f) << "drag " << c.drag;
    }
    // The centred button at full scale, one 7.5 or more away at half.
    EXPECT_NEAR(Level(2).GetGameObject().GetTransform().LocalScale().x, 4.0f, 0.05f);
    // Level 0 is two buttons away, 2 * 4 = 8 units, which is past 7.5, so it has half of 4.
    EXPECT_NEAR(Level(0).GetGameObject().GetTransform().LocalScale().x, 2.0f, 0.05f);
}

TEST_F(MainMenuTest, BuyingALevelAsksOnceChargesOnceSavesAndStartsIt) {
    StandInLevelOne();
    OpenMenu();
    const int price = Level(1).levelPrice;
    // The spare 50 makes the charge countable: one purchase leaves exactly 50, while two could
    // not. The money is set before the page opens, and level 1 is then expected to show as
    // purchasable.
    game::Economy::instance()->money(price + 50);
    OpenLevelPage();
    Drag(Centre(), -4.0f);  // level 1 to the centre
    ASSERT_EQ(scroller->selected->levelID, 1);
    EXPECT_EQ(Level(1).state(), ScrollLevelButtonState::locked_can_purchase);
    Tap(Centre());
    EXPECT_EQ(DialogText(), "Buy?");
    auto* dialog = game::DialogWindow::instance.Get();
    // The first button of the pair is the "Yes". It is fetched once so that both presses land on
    // the same button, with no frame between them.
    engine::Button* yes = dialog->doubleButtonGroup.buttons[0].buttonComponent.Get();
    yes->Press();
    yes->Press();  // a second "Yes" while the dialog fades out
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 2);
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt(keys::LevelProgressKey(1)), 1);
    EXPECT_EQ(game::Economy::instance()->money(), 50);
    // Buying from the menu leaves the chosen level and the coins offer alone.
    EXPECT_EQ(Preferences::GetInt(keys::levelSelected, -1), -1);
}

TEST_F(MainMenuTest, WithoutEnoughMoneyALevelOnlySoundsNoMoney) {
    StandInLevelOne();
    OpenMenu();
    // The sum has to stay below level 1's price, or the tap would ask "Buy?" instead of being
    // refused.
    game::Economy::instance()->money(10);
    OpenLevelPage();
    Drag(Centre(), -4.0f);
    ASSERT_EQ(scroller->selected->levelID, 1);
    Tap(Centre());
    EXPECT_EQ(DialogText(), "");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 0);
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(game::Economy::instance()->money(), 10);
    EXPECT_EQ(Preferences::GetInt(keys::LevelProgressKey(1)), 0);
}

TEST_F(MainMenuTest, TappingTheOpenLevelStartsItAndADragOverItDoesNot) {
    OpenMenu();
    OpenLevelPage();
    // A pull of 1.0 is under the 1.5 that steps to a neighbour, so level 0 is centred again and
    // the tap below lands on it.
    Drag(Centre() + engine::Vector3(0, 0.3f, 0), 1.0f);  // settles back on level 0, no start
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 0);
    Tap(Centre());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 1);
    EXPECT_EQ(Preferences::GetInt(keys::levelSelected), 0);
}

TEST_F(MainMenuTest, ReturningFromALevelCountsNoGameEntry) {
    // The flag is static and outlives a scene load, which is how the second OpenMenu knows not to
    // count again. It also outlives other tests in the process, so it is reset here to let the
    // first OpenMenu count.
    game::MainMenuCanvas::gameEnterIsCounted = false;  // a new process
    OpenMenu();
    ASSERT_TRUE(Load(1));
    Frames(2);
    OpenMenu();
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt(keys::enteredGame), 1);
}

TEST_F(MainMenuTest, SoundOffKeepsEverySourceMutedAndSwitchingOnUnmutesOnlyTheMusic) {
    // Saved before the menu loads, so that the scene starts with the sound already off.
    Preferences::SetInt(keys::soundOn, 0);
    Preferences::Save();
    OpenMenu();
    Frames(30);
    ASSERT_GE(Sources().size(), 3u);  // the music and both vehicles at least
    for (auto* source : Sources())
        EXPECT_TRUE(source->mute) << source->GetGameObject().GetName();
    OpenMenu();  // the menu again, as after a level
    for (auto* source : Sources())
        EXPECT_TRUE(source->mute) << source->GetGameObject().GetName();
    menu->SwitchSound();
    // The comparison checks both sides at once: the music must be unmuted, and any other source
    // must still be muted.
    for (auto* source : Sources())
        EXPECT_EQ(source->mute, source != menu->musicAudioSource.Get())
            << source->GetGameObject().GetName();
    EXPECT_TRUE(menu->soundOnImage->ActiveSelf());
    EXPECT_FALSE(menu->soundOffImage->ActiveSelf());
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt(keys::soundOn), 1);
}

TEST_F(MainMenuTest, TheCameraSizeSliderSetsTheNextLevelsCamera) {
    OpenMenu();
    EXPECT_FLOAT_EQ(menu->cameraSizeSlider->Value(), 10.0f);  // shown, not saved
    // The default of -1 can come back only if no size was stored, so the 10 on the slider is a
    // display value.
    EXPECT_EQ(Preferences::GetFloat(keys::cameraSize, -1.0f), -1.0f);
    menu->ShowOptions();
    RunSeconds(0.3f);
    EXPECT_TRUE(menu->optionsMenuRoot->ActiveInHierarchy());
    menu->cameraSizeSlider->SetValue(12.5f);
    ASSERT_TRUE(Load(1));
    ASSERT_NE(game::CameraFollow::instance.Get(), nullptr);
    // The size the level's camera starts at, before the opening shot zooms.
    EXPECT_FLOAT_EQ(game::CameraFollow::instance->startCamSize, 12.5f);
}

TEST_F(MainMenuTest, TheBloodButtonTurnsTheSavedChoiceOver) {
    OpenMenu();
    EXPECT_EQ(menu->bloodSwitchButton->text->text, "OFF");
    menu->bloodSwitchButton->OnClick();
    EXPECT_EQ(menu->bloodSwitchButton->text->text, "ON");
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt(keys::bloodEnabled), 1);
}

TEST_F(MainMenuTest, InRussianTheLevelNamesAreRussianInTheCyrillicFont) {
    // Set before the scene loads, so the menu starts up in Russian. The fixture's destructor takes
    // it off again.
    engine::SetSystemLanguageOverride(engine::SystemLanguage::russian);
    OpenMenu();
    OpenLevelPage();
    EXPECT_EQ(Level(3).levelNameTextMesh->text, "Пирамида");
    EXPECT_NE(Level(3).levelNameTextMesh->font, nullptr);
}

TEST_F(MainMenuTest, TheSocialButtonOpensTheFallbackAddress) {
    std::vector<std::string> opened;
    engine::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    OpenMenu();
    // No frame runs between this call and the check, so the fallback has to be opened within the
    // call itself.
    menu->OpenFaceBookButton();
    // The opener holds a reference to the local list, so it must be removed before the list goes
    // out of scope.
    engine::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{menu->socialPageFallback});
}

TEST_F(MainMenuTest, TheSocialButtonOpensTheAddressTheHostAnswers) {
    enginetest::TestHttpServer server;
    ASSERT_TRUE(server.Running());
    std::vector<std::string> opened;
    engine::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    OpenMenu();
    std::string host = server.Base();
    host.pop_back();
    menu->socialPageHost = host;
    struct Case {
        const char* answer;  // null: the host has no such file
        std::string expected;
    };
    const Case cases[] = {
        {"https://example.org/studio-page\r\n", "https://example.org/studio-page"},
        {nullptr, menu->socialPageFallback},
        {"file:///etc/passwd", menu->socialPageFallback},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file, so the null case really gets no file. Removing a file
        // that does not exist is no error, which covers the first pass.
        std::filesystem::remove(server.root.File("fburl._v2.txt"));
        if (c.answer) server.Serve("fburl._v2.txt", c.answer);
        opened.clear();
        menu->OpenFaceBookButton();
        // The answer arrives over a real connection, so the loop alternates game frames with real
        // waiting. It stops at the first opened address and gives up after 3000 rounds, at least 6
        // seconds.
        for (int i = 0; i < 3000 && opened.empty(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(opened, std::vector<std::string>{c.expected}) << (c.answer ? c.answer : "404");
    }
    engine::SetUrlOpener(nullptr);
}

// Checks the choice by itself, without a scene or server. The answer is taken, less its line
// ending, when the download succeeded and the text is a web address; a good address from a failed
// download still yields the fallback.
TEST(SocialPageAddress, OnlyAnAddressTheGameMayOpenIsTaken) {
    const std::string fallback = "https://example.org/studio";
    struct Case {
        bool downloaded;
        std::string answer, expected;
    };
    for (const Case& c : {Case{true, "https://facebook.com/x\n", "https://facebook.com/x"},
                          Case{true, "file:///etc/passwd", fallback},
                          Case{true, "-a evil", fallback}, Case{false, "https://x.org", fallback}})
        EXPECT_EQ(game::MainMenuCanvas::SocialPageAddress(c.downloaded, c.answer, fallback),
                  c.expected)
            << c.answer;
}

}  // namespace
