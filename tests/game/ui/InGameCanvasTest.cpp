#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollow.h"
#include "game/core/ActionScheduler.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStatsManager.h"
#include "game/services/SlowmotionManager.h"
#include "game/ui/ControlBinding.h"
#include "game/ui/InGameTestKit.h"

using engine::Preferences;
using game::GameCanvasState;
using game::GameState;
namespace keys = game::PrefKeys;

namespace {

struct InGameCanvasTest : gametest::InGameFixture {};

TEST_F(InGameCanvasTest, OnePressOfTheGasLatchesFullMotorUntilThePlayZone) {
    EXPECT_TRUE(Shown(canvas->preplayGroup));
    EXPECT_FALSE(Shown(canvas->dismountButton));
    level.motor.clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(level.motor, std::vector<float>{0.0f});  // no gas yet

    Down(gametest::at::gas);
    level.motor.clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(level.motor, std::vector<float>{1.0f});  // held: full motor, no 0 before it
    EXPECT_EQ(canvas->canvasState, GameCanvasState::gameplay);
    EXPECT_EQ(level.state, GameState::gameplay);
    Up(gametest::at::gas);

    // Released at once: 0 for the released control, then the latch's 1, every frame.
    level.motor.clear();
    RunSeconds(0.5f);
    ASSERT_EQ(level.motor.size(), 60u);
    for (size_t i = 0; i < level.motor.size(); i += 2) {
        EXPECT_EQ(level.motor[i], 0.0f);
        EXPECT_EQ(level.motor[i + 1], 1.0f);
    }
    // The gas control hides, the dismount control shows and stays shown.
    EXPECT_FALSE(canvas->gasButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown(canvas->dismountButton));
    EXPECT_FALSE(Shown(canvas->editMapButton));
    EXPECT_FALSE(Shown(canvas->vehicleVariantButton));

    // A second press does not start play again.
    Down(gametest::at::gas);
    engine.Frame(1.0f / 60);
    Up(gametest::at::gas);
    EXPECT_EQ(level.stateChanges, 1);

    canvas->OnEnterPlayZone();
    level.motor.clear();
    RunSeconds(0.5f);
    EXPECT_EQ(level.motor, std::vector<float>(30, 0.0f));
    EXPECT_FALSE(Shown(canvas->preplayGroup));
    EXPECT_TRUE(Shown(canvas->playGroup));
    canvas->OnEnterPlayZone();  // only the first time does anything
    RunSeconds(0.4f);
    EXPECT_FALSE(Shown(canvas->preplayGroup));
}

TEST_F(InGameCanvasTest, GasPressedInMapEditLatchesWithoutStartingPlay) {
    canvas->SwitchToMapEditMode();
    EXPECT_EQ(canvas->canvasState, GameCanvasState::map_edit);
    canvas->gasButton->customButtonPressureState = game::CustomButtonPressureState::pressed;
    engine.Frame(1.0f / 60);
    canvas->gasButton->customButtonPressureState = game::CustomButtonPressureState::released;
    EXPECT_EQ(canvas->canvasState, GameCanvasState::map_edit);
    EXPECT_EQ(level.state, GameState::before_gameplay);
    EXPECT_TRUE(canvas->isGasing);
    level.motor.clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(level.motor, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(InGameCanvasTest, TheDismountControlSwingsTheArrowAndHidesOnRelease) {
    Down(gametest::at::gas);
    engine.Frame(1.0f / 60);
    Up(gametest::at::gas);
    RunSeconds(0.4f);
    Down(gametest::at::dismount, 1);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(level.dismountStarts, 1);
    canvas->SetDismountButtonRotateProgress(0.5f);
    const float angle =
        engine::EulerZ(canvas->dismountArrowRoot->GetGameObject().GetTransform().LocalRotation());
    EXPECT_NEAR(angle, 45.0f, 0.01f);
    Up(gametest::at::dismount, 1);
    RunSeconds(0.4f);
    EXPECT_EQ(level.dismountSelects, 1);
    EXPECT_FALSE(Shown(canvas->dismountButton));
}

// Each state of the run brings back its own group after the pause menu: pre-play, play, none.
TEST_F(InGameCanvasTest, ContinueBringsBackTheGroupOfTheRunsState) {
    struct Case {
        GameState state;
        engine::Ref<engine::GameObject> game::InGameCanvas::*group;
    };
    const Case cases[] = {{GameState::before_gameplay, &game::InGameCanvas::preplayGroup},
                          {GameState::gameplay, &game::InGameCanvas::playGroup},
                          {GameState::after_gameplay, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        level.state = c.state;
        // The group the state shows, and nothing else.
        for (auto* g : {&canvas->preplayGroup, &canvas->playGroup})
            (*g)->SetActive(false);
        if (c.group) (canvas->*c.group)->SetActive(true);
        const float timeScale = engine::Time::TimeScale();

        Tap(gametest::at::pause);
        RunSeconds(0.4f);
        EXPECT_TRUE(Shown(canvas->menuGroup));
        EXPECT_FALSE(Shown(canvas->preplayGroup));
        EXPECT_FALSE(Shown(canvas->playGroup));
        // The panel holds the game clock and leaves the time scale alone.
        EXPECT_TRUE(engine::Time::GameClockHeld());
        EXPECT_EQ(engine::Time::TimeScale(), timeScale);

        // Continue before the pause's fades have ended: the later request wins.
        canvas->ContinueMenuClick();
        RunSeconds(0.1f);
        canvas->PauseButtonClick();
        canvas->ContinueMenuClick();
        RunSeconds(0.5f);
        EXPECT_FALSE(Shown(canvas->menuGroup));
        EXPECT_EQ(Shown(canvas->preplayGroup), c.group == &game::InGameCanvas::preplayGroup);
        EXPECT_EQ(Shown(canvas->playGroup), c.group == &game::InGameCanvas::playGroup);
    }
    EXPECT_EQ(sounds.Count("click"), 12);
}

// Behind the pause panel the game stands still: game time, the physics steps, what waits in game
// time and the slow motion in the middle of its ramp all hold until Continue, while the panel
// itself fades in real time. Leaving the level from the panel lets the clock go.
TEST_F(InGameCanvasTest, ThePausePanelHoldsTheGameUntilContinue) {
    game::SlowmotionManager::instance()->CreateSlowmotion({0.1f, 0.4f, 2.0f, 0.4f});
    RunSeconds(0.2f);  // half-way down the ramp to a tenth
    bool waited = false;
    game::ActionScheduler::instance()->RunAction([&waited] { waited = true; }, 0.02f);
    const float gameTime = engine::Time::GameTime();
    const float fixedTime = engine::Time::FixedTime();
    const float scale = engine::Time::TimeScale();
    ASSERT_LT(scale, 0.9f);
    ASSERT_GT(scale, 0.2f);

    Tap(gametest::at::pause);
    RunSeconds(3.0f);
    EXPECT_TRUE(Shown(canvas->menuGroup));
    EXPECT_EQ(engine::Time::GameTime(), gameTime);
    EXPECT_EQ(engine::Time::FixedTime(), fixedTime);
    EXPECT_EQ(engine::Time::TimeScale(), scale);
    EXPECT_FALSE(waited);

    canvas->ContinueMenuClick();
    RunSeconds(0.1f);
    EXPECT_GT(engine::Time::GameTime(), gameTime);
    EXPECT_GT(engine::Time::FixedTime(), fixedTime);
    EXPECT_LT(engine::Time::TimeScale(), scale);  // the ramp goes on from where it stood
    EXPECT_TRUE(waited);

    canvas->PauseButtonClick();
    canvas->RestartMenuClick();
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(engine::Time::GameClockHeld());
}

game::RaceStats RunStats(float air, float height, float distance, int fractures, int money) {
    game::RaceStats stats;
    stats.airTime = air;
    stats.maxHeight = height;
    stats.maxDistance = distance;
    stats.fracturesCount = fractures;
    stats.totalMoneyEarned = money;
    return stats;
}

TEST_F(InGameCanvasTest, TheResultsPanelShowsTheRunAndTheGoalOutcome) {
    game::RaceStats stats = RunStats(3.46f, 12.344f, 105.5f, 7, 235);
    stats.goal = game::LevelGoal{"Level0Goal", 200, "Reach 100m", game::GoalProgress::completed};
    canvas->ShowRaceStats(stats);
    canvas->GameEnd();
    RunSeconds(0.4f);
    EXPECT_EQ(canvas->airTimeValueText->text, "3.5 s");
    EXPECT_EQ(canvas->maxHeightValueText->text, "12.34 m");
    EXPECT_EQ(canvas->maxDistanceValueText->text, "105.50 m");
    EXPECT_EQ(canvas->fracturesCountValueText->text, "7");
    EXPECT_EQ(canvas->totalMoneyEarnedText->text, "+235 $");
    EXPECT_EQ(canvas->raceFinishedText->text, "Race finished!");
    EXPECT_TRUE(Shown(canvas->goalGroup));
    EXPECT_EQ(canvas->levelGoalText->text, "Reach 100m");
    EXPECT_TRUE(Shown(canvas->levelGoalCompletedImage));
    EXPECT_FALSE(Shown(canvas->levelGoalFailedImage));
    EXPECT_EQ(canvas->levelGoalRewardText->text, "+200 $");
    EXPECT_TRUE(Shown(canvas->gameEndGroup));
    EXPECT_TRUE(Shown(canvas->UILevelInGame));
    EXPECT_FALSE(Shown(canvas->playGroup));
    EXPECT_FALSE(Network().IsBannerVisible());
}

TEST_F(InGameCanvasTest, GoalOutcomesShowTheirImageAndAGoallessLevelNoGroup) {
    struct Case {
        std::optional<game::GoalProgress> progress;
        bool group, failed, completed;
    };
    const Case cases[] = {{std::nullopt, false, false, false},
                          {game::GoalProgress::none, true, false, false},
                          {game::GoalProgress::failed, true, true, false},
                          {game::GoalProgress::completed, true, false, true}};
    for (const Case& c : cases) {
        for (auto* o :
             {&canvas->goalGroup, &canvas->levelGoalFailedImage, &canvas->levelGoalCompletedImage})
            (*o)->SetActive(false);
        game::RaceStats stats = RunStats(1, 1, 1, 0, 10);
        if (c.progress)
            stats.goal = game::LevelGoal{"Level7Goal", 300, "Hit 10 score", *c.progress};
        canvas->ShowRaceStats(stats);
        EXPECT_EQ(canvas->goalGroup->ActiveSelf(), c.group);
        EXPECT_EQ(canvas->levelGoalFailedImage->ActiveSelf(), c.failed);
        EXPECT_EQ(canvas->levelGoalCompletedImage->ActiveSelf(), c.completed);
        if (c.group) {
            EXPECT_EQ(canvas->levelGoalText->text, "Hit 10 score");
        }
    }
}

TEST_F(InGameCanvasTest, TheDoubledRewardPaysTwiceTheRunOnlyForAWatchedVideo) {
    game::RaceStatsManager::instance.Reset(
        engine::GameObject::Create("Stats")->AddComponent<game::RaceStatsManager>());
    game::RaceStatsManager::instance->currentRaceStats.totalMoneyEarned = 235;
    game::Economy::instance()->money(1000 + 235);  // the run's own payment
    canvas->ShowRaceStats(game::RaceStatsManager::instance->currentRaceStats);
    RunSeconds(0.3f);
    ASSERT_TRUE(canvas->BtnX2Todie->ActiveSelf());
    EXPECT_EQ(canvas->txtX2Todie->text, "+470 $");

    // Closed before its end: an error and no money.
    canvas->btnX2ToDie_Click();
    WatchVideo(2.0f);
    EXPECT_EQ(game::Economy::instance()->money(), 1235);
    EXPECT_EQ(DialogText(), "Error!");
    EXPECT_TRUE(canvas->BtnX2Todie->ActiveSelf());

    RunSeconds(0.6f);  // the next video loads
    canvas->btnX2ToDie_Click();
    WatchVideo(5.0f);
    EXPECT_EQ(game::Economy::instance()->money(), 1000 + 3 * 235);
    EXPECT_FALSE(canvas->BtnX2Todie->ActiveSelf());
    EXPECT_EQ(canvas->rewardedCoinsText->text, "+470 $");
    EXPECT_EQ(canvas->moneyText[0]->text, "1705 $");
    // The coin animation leaves 1.5 s of game time later.
    EXPECT_TRUE(Shown(canvas->rewardedCoinsAnimationRoot));
    RunSeconds(2.0f);
    EXPECT_FALSE(Shown(canvas->rewardedCoinsAnimationRoot));
}

TEST_F(InGameCanvasTest, TheDoubledRewardIsOfferedFromLevelThreeWhenAVideoIsLoaded) {
    const auto offered = [this](int scene) {
        EnterScene(scene);
        BuildInterface();
        canvas->ShowRaceStats(RunStats(1, 1, 1, 0, 50));
        RunSeconds(0.3f);
        return canvas->BtnX2Todie->ActiveSelf();
    };
    EXPECT_FALSE(offered(1));
    EXPECT_FALSE(offered(3));
    EXPECT_TRUE(offered(4));
    EXPECT_TRUE(offered(12));

    Network().SetFailLoads(true);
    canvas->btnX2ToDie_Click();  // uses up the loaded video; the next load fails
    WatchVideo(5.0f);
    RunSeconds(0.6f);
    EXPECT_FALSE(offered(12));
}

TEST_F(InGameCanvasTest, TheCoinsOfferPaysTheSavedAmountOnlyForAWatchedVideo) {
    RunSeconds(0.1f);
    EXPECT_EQ(canvas->rewaredCoinsText2->text, "500");
    manager->GetCoinsForRewarded();
    WatchVideo(1.0f);
    EXPECT_EQ(game::Economy::instance()->money(), 0);
    EXPECT_EQ(DialogText(), "Error!");
    RunSeconds(0.6f);
    manager->GetCoinsForRewarded();
    WatchVideo(5.0f);
    EXPECT_EQ(game::Economy::instance()->money(), 500);  // before any level was started
    EXPECT_EQ(canvas->moneyText[0]->text, "500 $");
    EXPECT_EQ(canvas->rewardedCoinsText->text, "+500 $");
}

// The money panel holds the largest balance on one line, on a phone's 854 x 480 as on 1280 x 720
// (the balance is written the same way in every language).
TEST_F(InGameCanvasTest, TheMoneyPanelHoldsTheLargestBalanceOnOneLine) {
    game::Economy::instance()->money(std::numeric_limits<std::int32_t>::max());
    canvas->ShowMoneyText();
    ASSERT_FALSE(canvas->moneyText.empty());
    for (const engine::Vector2 screen : {engine::Vector2{1280.0f, 720.0f}, {854.0f, 480.0f}}) {
        engine::UISystem::Current().SetScreenSize(screen);
        RunSeconds(0.05f);
        for (const auto& text : canvas->moneyText) {
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text, "2147483647 $");
            const engine::RectTransform* rect = text->GetRectTransform();
            ASSERT_NE(rect, nullptr);
            const float width = rect->ScreenRect().size.x;
            const float scale = width / rect->GetRect().size.x;
            engine::Font& font = text->font ? *text->font : *engine::Font::Default();
            const engine::TextLayout layout = engine::TextLayout::Make(
                font, text->text, static_cast<float>(text->fontSize) * scale, width, text->wrap);
            EXPECT_EQ(layout.lines.size(), 1u) << "at " << screen.x << " x " << screen.y;
        }
    }
}

// The prompt asks after levels 4, 9 and 14, until it was accepted or closed in this launch.
TEST_F(InGameCanvasTest, TheRatingPromptAsksOnlyOnItsLevelsWhileNeitherKeyIsSet) {
    struct Case {
        int scene, rateme, ratemeX;
        bool shown;
    };
    const Case cases[] = {{5, 0, 0, true},  {10, 0, 0, true}, {15, 0, 0, true}, {4, 0, 0, false},
                          {6, 0, 0, false}, {5, 1, 0, false}, {5, 0, 1, false}, {5, 1, 1, false}};
    for (const Case& c : cases) {
        Preferences::SetInt(keys::rateme, c.rateme);
        Preferences::SetInt(keys::ratemeX, c.ratemeX);
        EnterScene(c.scene);
        BuildInterface();
        canvas->ShowRaceStats(RunStats(1, 1, 1, 0, 10));
        canvas->GameEnd();
        RunSeconds(0.3f);
        EXPECT_EQ(Shown(canvas->gameRateMe), c.shown)
            << "scene " << c.scene << " rateme " << c.rateme << " rateme_x " << c.ratemeX;
    }
}

TEST_F(InGameCanvasTest, ClosingThePromptKeepsItAwayUntilTheNextLaunch) {
    canvas->RateMe_Click_X();
    EXPECT_EQ(Preferences::GetInt(keys::ratemeX), 1);
    engine.Shutdown();  // the application quits
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt(keys::ratemeX), 0);
}

TEST_F(InGameCanvasTest, ThePromptButtonsWriteTheirKeyWithoutSaving) {
    // Rating opens the store page: recorded here, never handed to a program.
    int opened = 0;
    engine::SetUrlOpener([&opened](const std::string&) { return ++opened, true; });
    struct Case {
        std::function<void()> click;
        std::string_view key;
    };
    const Case cases[] = {{[this] { canvas->RateMe_Click(); }, keys::rateme},
                          {[this] { canvas->RateMe_Click_X(); }, keys::ratemeX}};
    for (const Case& c : cases) {
        c.click();
        EXPECT_EQ(Preferences::GetInt(c.key), 1) << c.key;
        gametest::TempDataFolder::Relaunch();  // no save came in between
        EXPECT_EQ(Preferences::GetInt(c.key), 0) << c.key;
        c.click();
        Preferences::Save();  // the next save makes it durable
        gametest::TempDataFolder::Relaunch();
        EXPECT_EQ(Preferences::GetInt(c.key), 1) << c.key;
    }
    engine::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, 2) << "the rating button, twice";
}

TEST_F(InGameCanvasTest, RatingOpensTheStorePageAndNeverAsksAgain) {
    std::vector<std::string> opened;
    engine::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    canvas->gameRateMe->SetActive(true);
    canvas->RateMe_Click();
    engine::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.wreckway.stickman"});
    engine.Shutdown();
    gametest::TempDataFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt(keys::rateme), 1);
    EXPECT_EQ(Preferences::GetInt(keys::ratemeX), 0);
}

// The editor shows the one slider that changes the level: the launch distance, which moves
// nothing, has none (its handler still saves what it is given).
TEST_F(InGameCanvasTest, SlidersSaveAndTheRampFollows) {
    EXPECT_FALSE(canvas->distanceSlider);
    canvas->SwitchToMapEditMode();
    RunSeconds(0.3f);
    canvas->rampHeightSlider->SetValue(0.8f);
    canvas->OnDistanceSliderChange(0.25f);
    EXPECT_FLOAT_EQ(level.rampHeight, 0.8f);
    gametest::TempDataFolder::Relaunch();
    EXPECT_FLOAT_EQ(Preferences::GetFloat(keys::rampHeight), 0.8f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat(keys::distancePercent), 0.25f);

    // The next level start shows the saved values.
    EnterScene(5);
    BuildInterface();
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(canvas->rampHeightSlider->Value(), 0.8f);
}

TEST_F(InGameCanvasTest, RestartReloadsTheLevelAndTheMainMenuIsSceneZero) {
    game::SlowmotionManager::instance()->CreateSlowmotion({0.1f, 0.2f, 5.0f, 0.4f});
    RunSeconds(0.3f);
    canvas->RestartMenuClick();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 5);
    EXPECT_FALSE(game::InGameCanvas::instance);  // a fresh interface comes with the scene
    BuildInterface();
    canvas->MainMenuClick();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 0);
}

}  // namespace

namespace {

// The gas control hides while it is held; lifting the finger afterwards must still release it,
// or the latch would come back after the play zone.
TEST_F(InGameCanvasTest, AGasControlHiddenWhileHeldIsReleasedWhenLifted) {
    Down(gametest::at::gas);
    RunSeconds(1.0f);
    EXPECT_FALSE(canvas->gasButton->GetGameObject().ActiveSelf());
    Up(gametest::at::gas);
    engine.Frame(1.0f / 60);
    canvas->OnEnterPlayZone();
    level.motor.clear();
    RunSeconds(0.2f);
    EXPECT_EQ(level.motor, std::vector<float>(12, 0.0f));
}

}  // namespace

namespace {

TEST_F(InGameCanvasTest, AControlBoundToAMethodNoWindowHasIsReported) {
    engine::GameObject* object = engine::GameObject::Create("Stray Button");
    object->SetActive(false);
    auto* button = object->AddComponent<engine::Button>();
    auto* binding = object->AddComponent<game::ControlBinding>();
    binding->target.Reset(&canvas->GetGameObject());
    binding->onClick = "PauseButtonClik";
    engine::LogCapture log;
    object->SetActive(true);
    EXPECT_TRUE(log.Contains("Stray Button: nothing handles \"PauseButtonClik\""));
    button->Press();
    EXPECT_EQ(log.Count("Stray Button: nothing handles \"PauseButtonClik\""), 2);
    EXPECT_FALSE(Shown(canvas->menuGroup));
}

}  // namespace

namespace {

// Map editing moves the camera into its map-edit view and back; while the camera is between the
// two, the switches are refused.
TEST_F(InGameCanvasTest, MapEditingWaitsForTheCameraToSettle) {
    engine::GameObject* object = engine::GameObject::Create("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    object->SetActive(false);
    auto* follow = object->AddComponent<game::CameraFollow>();
    follow->cam.Reset(camera);
    follow->states = {game::CameraState{{0.0f, 0.0f, 0.0f}, 12.0f}};
    follow->defaultTransition.time = 1.0f;
    object->SetActive(true);
    ads->ShowBanner();
    sounds.played.clear();

    canvas->SwitchToMapEditMode();
    EXPECT_EQ(canvas->canvasState, GameCanvasState::map_edit);
    EXPECT_TRUE(follow->currentState.has_value());
    EXPECT_FALSE(Network().IsBannerVisible());
    RunSeconds(0.5f);
    canvas->SwitchBackToPrePlayMode();  // the camera is still moving in: refused
    EXPECT_EQ(canvas->canvasState, GameCanvasState::map_edit);
    EXPECT_TRUE(Network().IsBannerVisible());  // asked for in every case
    RunSeconds(0.7f);
    EXPECT_TRUE(Shown(canvas->editMapGroup));
    EXPECT_FALSE(Shown(canvas->preplayGroup));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12.0f);

    canvas->SwitchBackToPrePlayMode();
    EXPECT_EQ(canvas->canvasState, GameCanvasState::before_gameplay);
    RunSeconds(0.5f);
    canvas->SwitchToMapEditMode();  // the camera is still moving back: refused
    EXPECT_EQ(canvas->canvasState, GameCanvasState::before_gameplay);
    EXPECT_FALSE(Network().IsBannerVisible());
    RunSeconds(0.7f);
    EXPECT_FALSE(Shown(canvas->editMapGroup));
    EXPECT_TRUE(Shown(canvas->preplayGroup));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 15.0f);
    EXPECT_EQ(sounds.Count("click"), 4);
}

}  // namespace
