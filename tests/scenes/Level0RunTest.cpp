// Level 0 played on its real scene by the headless runner's driver: the ramp height saved before
// the run, then pointers on its own controls, a tap on the gas and the dismount held and released,
// as a player's fingers would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "app/Autoplay.h"
#include "engine/content/ClassRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFollow.h"
#include "game/flow/CrashController.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/GameController.h"
#include "game/flow/MapEditorManager.h"
#include "game/flow/Ramp.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStatsManager.h"
#include "game/services/SlowmotionManager.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPhysicsLimb.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/MainMenuCanvas.h"
#include "tests/game/GameTestKit.h"

namespace {

using game::GameState;

// What the run showed, frame by frame.
struct RunLog {
    long gameplayFrame = -1;
    long wheelFrame = -1;
    long throwFrame = -1;
    long zoneFrame = -1;
    long endFrame = -1;
    float chosenAngle = 0.0f;
    float throwHeading = 0.0f;  // the ragdoll's mean velocity heading just after the throw
    float slowScale = 1.0f;     // the time scale 0.25 s of real time after the throw
    bool shotAfterZone = false;
    // The foremost wheel's collision object when the first wheel tore.
    float wheelX = std::numeric_limits<float>::lowest();
    float barrierFace = 0.0f;
    bool throwShot = false;  // the camera runs the throw's shot on the ragdoll's chest
    bool throwShotAtZone = false;
    bool resultsShown = false;
    float endGameTime = 0.0f;
    game::RaceStats stats;
};

// Level 0 on its real scene, headless.
struct Level0Run : gametest::GameSession {
    Level0Run() : GameSession(Start::headless) {}
    using GameSession::Load;
    bool Load() { return Load(1); }

    // The camera plays the throw's endless shot on the thrown ragdoll's chest.
    static bool IsThrowShot(const game::GameController& gc) {
        const game::CameraFollow& camera = *game::CameraFollow::instance;
        const auto* spine1 =
            gc.player->physicsAnimationController->physicsController->GetLimb("spine1");
        return !camera.IsTempFollowFree() && camera.target() == &spine1->GetLimbTransform() &&
               camera.currentRunningSettings.target.Get() == &spine1->GetLimbTransform() &&
               camera.currentRunningSettings.targetCamSize ==
                   camera.afterEnterZoneFollowSettings.targetCamSize &&
               camera.currentRunningSettings.followTime ==
                   camera.afterEnterZoneFollowSettings.followTime;
    }

    // The level played by the headless runner's driver, with the inputs given.
    RunLog Play(const app::AutoplayInputs& in) {
        RunLog log;
        game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
        game::GameController* gc = game::GameController::instance.Get();
        if (canvas == nullptr || gc == nullptr) {
            ADD_FAILURE() << "the level has no interface or controller";
            return log;
        }
        app::Autoplay autoplay(in);
        for (int frame = 1; frame < 60 * 120; ++frame) {
            autoplay.Step();
            engine.Frame(1.0f / 60.0f);
            const long f = engine::Time::FrameCount();
            if (log.gameplayFrame < 0 && gc->gameState() == GameState::gameplay)
                log.gameplayFrame = f;
            if (log.wheelFrame < 0 && gc->vehicleController) {
                for (const auto& w : gc->vehicleController->wheels) {
                    if (!w.detached) continue;
                    log.wheelFrame = f;
                    for (const auto& each : gc->vehicleController->wheels)
                        log.wheelX = std::max(log.wheelX, each.wheelCollision->Position().x);
                    const engine::Transform& barrier =
                        *game::MapEditorManager::instance->ramp->rampBarrier;
                    log.barrierFace =
                        barrier.Position().x -
                        0.5f * barrier.GetGameObject().GetComponent<engine::BoxCollider>()->size.x;
                }
            }
            const auto* slow = game::SlowmotionManager::InstanceIfExist();
            if (log.throwFrame < 0 && slow != nullptr && slow->isRunningSlowmotion) {
                log.throwFrame = f;
                log.chosenAngle = gc->dismountArrow->chosenAngle;
                engine::Vector3 v(0.0f);
                for (const auto& limb :
                     gc->player->physicsAnimationController->physicsController->physicsLimbs)
                    v += limb->rb->Velocity();
                log.throwHeading = glm::degrees(std::atan2(v.y, v.x));
            }
            if (log.throwFrame >= 0 && f == log.throwFrame + 15) {
                log.slowScale = engine::Time::TimeScale();
                log.throwShot = IsThrowShot(*gc);
            }
            if (log.zoneFrame < 0 && game::MapEditorManager::instance->playerEnterPlayZone) {
                log.zoneFrame = f;
                log.shotAfterZone = !game::CameraFollow::instance->IsTempFollowFree();
                log.throwShotAtZone = IsThrowShot(*gc);
            }
            if (gc->gameState() == GameState::after_gameplay) {
                if (log.endFrame < 0) {
                    log.endFrame = f;
                    log.endGameTime = engine::Time::GameTime();
                    log.stats = game::RaceStatsManager::instance->currentRaceStats;
                }
                if (f > log.endFrame + 40) {
                    log.resultsShown = canvas->gameEndGroup->ActiveInHierarchy();
                    break;
                }
            }
        }
        return log;
    }
};

TEST(Level0Run, TheRunGoesFromTheGasToTheMoneyInOrder) {
    Level0Run run;
    ASSERT_TRUE(run.Load()) << engine::SceneLoader::LastFault();
    const RunLog log = run.Play({2.5f, 0.5f, 0.5f});

    // In order: the gas, the tear-off at the barrier throwing the rider, the zone line crossed
    // in flight, the end at rest, the results.
    EXPECT_EQ(log.gameplayFrame, app::Autoplay::gasFrame) << "the gas press starts the run";
    ASSERT_GT(log.wheelFrame, log.gameplayFrame) << "a wheel tears off at the barrier";
    EXPECT_EQ(log.throwFrame, log.wheelFrame) << "the torn wheel throws the rider";
    // The wheel's collision sphere (0.27 m) touches the face: torn off at it, not a step early.
    EXPECT_GT(log.wheelX, log.barrierFace - 0.45f) << "not before the barrier";
    EXPECT_LT(log.wheelX, log.barrierFace + 0.1f) << "at its face";
    // Released at 2.5 s with the swing at 0.5 between 0 and 80 degrees.
    EXPECT_NEAR(log.chosenAngle, 40.0f, 4.0f);
    EXPECT_NEAR(log.throwHeading, log.chosenAngle, 12.0f) << "the limbs fly along the arrow";
    EXPECT_NEAR(log.slowScale, 0.1f, 0.01f) << "the throw runs in slow motion";
    // The zone line stands past the barrier: the rider crosses it in flight.
    EXPECT_GT(log.zoneFrame, log.throwFrame);
    EXPECT_TRUE(log.throwShot) << "the camera follows the thrown rider";
    EXPECT_TRUE(log.shotAfterZone);
    EXPECT_TRUE(log.throwShotAtZone) << "the zone line's shot waits behind the throw's";
    ASSERT_GT(log.endFrame, log.zoneFrame) << "the run ends at rest";
    EXPECT_LT(log.endGameTime, 60.0f);
    EXPECT_TRUE(log.resultsShown);
    EXPECT_GT(log.stats.totalMoneyEarned, 0);
    EXPECT_GT(log.stats.maxDistance, 10.0f) << "thrown far past the barrier";
    EXPECT_TRUE(log.stats.goal.has_value());

    // The payment was saved: a relaunch reads the new balance.
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt(game::PrefKeys::money, -1), log.stats.totalMoneyEarned);
}

TEST(Level0Run, AnUntouchedDismountThrowsAtThirtyFivePercentOfTheSwing) {
    Level0Run run;
    ASSERT_TRUE(run.Load()) << engine::SceneLoader::LastFault();
    const RunLog log = run.Play({-1.0f, 0.0f, 0.5f});
    ASSERT_GT(log.throwFrame, 0);
    const float expected = engine::EulerZ(
        engine::Slerp(engine::Euler(0.0f, 0.0f, 0.0f), engine::Euler(0.0f, 0.0f, 80.0f), 0.35f));
    EXPECT_NEAR(log.chosenAngle, expected, 0.01f);
}

// Fifty runs over dismount timings, angles and ramp heights: every one ends within a minute of
// game time, the money follows the inputs, and the distance goal is reached only by some.
TEST(Level0Run, SweepOfDismountTimingsAndAngles) {
    std::set<int> earnings;
    int completed = 0;
    int failed = 0;
    for (int i = 0; i < 50; ++i) {
        Level0Run run;
        ASSERT_TRUE(run.Load()) << engine::SceneLoader::LastFault();
        const app::AutoplayInputs in{i % 5 == 0 ? -1.0f : 1.2f + 0.3f * static_cast<float>(i % 7),
                                     static_cast<float>(i % 10) / 9.0f,
                                     static_cast<float>((i / 10) % 5) / 4.0f};
        const RunLog log = run.Play(in);
        ASSERT_GT(log.endFrame, 0) << "run " << i << " never ended";
        EXPECT_GT(log.throwFrame, 0) << "run " << i << ": the barrier tears a wheel and throws";
        EXPECT_GT(log.zoneFrame, log.throwFrame)
            << "run " << i << ": the line is crossed in flight";
        EXPECT_LT(log.endGameTime, 60.0f) << "run " << i;
        earnings.insert(log.stats.totalMoneyEarned);
        if (log.stats.goal && log.stats.goal->progress == game::GoalProgress::completed)
            ++completed;
        if (log.stats.goal && log.stats.goal->progress == game::GoalProgress::failed) ++failed;
        std::printf("run %d: at %.2f p %.2f ramp %.2f -> distance %.1f height %.1f money %d\n", i,
                    in.dismountAt, in.dismountProgress, in.rampHeight, log.stats.maxDistance,
                    log.stats.maxHeight, log.stats.totalMoneyEarned);
    }
    EXPECT_GT(earnings.size(), 10u);
    EXPECT_GT(completed, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace

namespace {

// A fresh install starts with the ramp at half height; the slider moves it at once and the next
// load of the level keeps it.
TEST(Level0Run, TheRampSliderMovesTheRampAndIsRememberedForTheNextLoad) {
    Level0Run run;
    ASSERT_TRUE(run.Load());
    run.engine.Frame(1.0f / 60.0f);
    game::MapEditorManager* map = game::MapEditorManager::instance.Get();
    ASSERT_NE(map, nullptr);
    const engine::Transform& slope = *map->ramp->rampSlope;
    EXPECT_NEAR(slope.LocalScale().y, 1.0f * 0.4229065f, 1e-5f);  // halfway from 0.9 to 1.1
    game::InGameCanvas::instance->OnRampHeightSliderChange(1.0f);
    EXPECT_NEAR(slope.LocalScale().y, 1.1f * 0.4229065f, 1e-5f);

    engine::Preferences::Reload();
    ASSERT_TRUE(run.engine.LoadSceneNow(1));
    run.engine.Frame(1.0f / 60.0f);
    EXPECT_NEAR(game::MapEditorManager::instance->ramp->rampSlope->LocalScale().y,
                1.1f * 0.4229065f, 1e-5f);
}

// The vehicle waits on the spawn point, which rides on the slope: a ramp raised or lowered in
// the editor before the run puts it on the new deck, where a level started at that height has it.
TEST(Level0Run, TheVehicleStandsOnTheDeckTheRampSliderLeaves) {
    // Where the vehicle rests a second after the level starts with the height saved.
    auto restingAt = [](float savedHeight) {
        Level0Run run;
        engine::Preferences::SetFloat(game::PrefKeys::rampHeight, savedHeight);
        EXPECT_TRUE(run.Load());
        run.RunSeconds(1.0f);
        return game::GameController::instance->vehicleController->GetTransform().Position();
    };
    for (const float height : {0.0f, 0.9f}) {
        SCOPED_TRACE(height);
        const engine::Vector3 expected = restingAt(height);
        Level0Run run;
        ASSERT_TRUE(run.Load());
        run.RunSeconds(0.5f);
        game::InGameCanvas& canvas = *game::InGameCanvas::instance;
        canvas.SwitchToMapEditMode();
        run.RunSeconds(0.7f);
        canvas.rampHeightSlider->SetValue(height);
        run.RunSeconds(1.0f);
        const engine::Vector3 at =
            game::GameController::instance->vehicleController->GetTransform().Position();
        EXPECT_NEAR(at.x, expected.x, 0.02f);
        EXPECT_NEAR(at.y, expected.y, 0.02f);
    }
}

}  // namespace

namespace {

// The level's opening shot follows the camera's target, the vehicle: a wide look ahead, then back.
TEST(Level0Run, TheDefaultShotFollowsTheVehicleAndReturns) {
    Level0Run run;
    ASSERT_TRUE(run.Load());
    run.engine.Frame(1.0f / 60.0f);
    game::CameraFollow& camera = *game::CameraFollow::instance;
    ASSERT_EQ(camera.defaultTempFollows.size(), 1u);
    const engine::Transform* vehicleTarget =
        game::GameController::instance->vehicleController->cameraFollowTarget.Get();
    ASSERT_NE(vehicleTarget, nullptr);
    EXPECT_EQ(camera.target(), vehicleTarget);
    const float startSize = camera.startCamSize;
    camera.OnStartRunning();
    for (int i = 0; i < 120; ++i)
        run.engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(camera.IsTempFollowFree());
    EXPECT_EQ(camera.currentRunningSettings.target.Get(), vehicleTarget);
    EXPECT_NEAR(camera.cam->orthographicSize, 10.0f, 0.05f)
        << "zoomed out by the end of its ease-in";
    for (int i = 0; i < 60 * 4; ++i)
        run.engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(camera.IsTempFollowFree());
    EXPECT_FLOAT_EQ(camera.cam->orthographicSize, startSize);
}

// A tap on the main menu's strip, on the centred level 0, starts it through the level-button rules.
TEST(Level0Run, TheMainMenusLevelStripStartsLevelZero) {
    Level0Run run;
    ASSERT_TRUE(run.Load(0));
    run.engine.Frame(1.0f / 60.0f);
    ASSERT_NE(game::MainMenuCanvas::instance.Get(), nullptr);
    game::MainMenuCanvas::instance->ShowLevels();
    for (int i = 0; i < 60; ++i)
        run.engine.Frame(1.0f / 60.0f);
    engine::GameObject* button = engine::GameObject::Find("Level 0");
    ASSERT_NE(button, nullptr);
    const engine::Vector3 at =
        engine::Camera::Main()->WorldToScreenPoint(button->GetTransform().Position());
    auto& input = run.engine.GetSystem<engine::InputSystem>();
    input.Queue(engine::InputEvent::Pointer(0, engine::PointerPhase::down, {at.x, at.y}));
    run.engine.Frame(1.0f / 60.0f);
    input.Queue(engine::InputEvent::Pointer(0, engine::PointerPhase::up, {at.x, at.y}));
    for (int i = 0; i < 5; ++i)
        run.engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(run.engine.ActiveScene().Name(), "Level0");
    EXPECT_NE(game::GameController::instance.Get(), nullptr);
}

// The crash shot, sent by name as a content event would send it, frames the stickman's torso.
TEST(Level0Run, TheCrashShotFramesTheTorso) {
    Level0Run run;
    ASSERT_TRUE(run.Load(1));
    run.engine.Frame(1.0f / 60.0f);
    game::GameController* controller = game::GameController::instance.Get();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->player.Get(), nullptr);
    engine::GameObject* holder = engine::GameObject::Create("Crash Shot");
    auto* crash = holder->AddComponent<game::CrashController>();
    crash->followStickman = controller->player;
    ASSERT_TRUE(engine::SendMessage(*holder, "DoCrashFollow", nullptr));
    EXPECT_TRUE(crash->crashFollowed);
    game::StickmanPhysicsLimb* torso =
        controller->player->physicsAnimationController->physicsController->GetLimb("spine1");
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(game::CameraFollow::instance->target(), &torso->GetLimbTransform());
}

}  // namespace
