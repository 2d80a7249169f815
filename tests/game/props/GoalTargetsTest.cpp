// The football and its goal, and the two basketball hoops, each on its scene: the stickman thrown
// as the runner throws it scores, the goal is completed once and stays so however often it is
// scored again, and what the targets do not know leaves them alone.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/props/BasketballRing.h"
#include "game/props/SoccerBall.h"
#include "game/services/LevelGoalManager.h"
#include "game/services/SlowmotionManager.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

using game::GoalProgress;

GoalProgress Goal() {
    return game::LevelGoalManager::instance->goal.progress;
}

// The scene's own throw, as the runner makes it.
struct RunnerThrow : propstest::PropScene {
    bool Load(const std::string& name) {
        if (!LoadTestScene("props-" + name)) return false;
        director = engine.FindObjectOfType<game::PropsSceneDirector>();
        return director != nullptr;
    }
};

TEST(GoalTargets, TheScenesThrowScoresEveryTarget) {
    for (const char* name : {"football", "hoop", "slamdunk"}) {
        RunnerThrow scene;
        ASSERT_TRUE(scene.Load(name)) << engine::SceneLoader::LastFault();
        EXPECT_TRUE(scene.RunUntil([] { return Goal() == GoalProgress::completed; }, 4.0f)) << name;
        EXPECT_TRUE(scene.AllFinite()) << name;
    }
}

TEST(GoalTargets, TheBallHangsStillUntilTheStickmanReachesItThenDropsIntoPlay) {
    propstest::PropScene scene;
    ASSERT_TRUE(scene.Load("football")) << engine::SceneLoader::LastFault();
    auto* ball = scene.engine.FindObjectOfType<game::SoccerBall>();
    ASSERT_NE(ball, nullptr);
    engine::LogCapture log;
    scene.RunSeconds(0.5f);
    EXPECT_TRUE(ball->ballRB->isKinematic);
    EXPECT_FALSE(ball->IsActivated());
    // Slowly, head first at the ball: the stickman enters the trigger around it well before it
    // touches the ball itself.
    const engine::Vector3 at = ball->GetTransform().Position();
    ASSERT_TRUE(
        scene.director->Throw(at + engine::Vector3(-3.0f, 0.0f, 0.0f), -90.0f, {5.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(scene.RunUntil([&] { return ball->IsActivated(); }, 2.0f));
    EXPECT_FALSE(ball->ballRB->isKinematic);
    EXPECT_EQ(log.Count("Ac"), 1) << "started by the stickman entering the trigger around it";
    scene.Frames(1);
    EXPECT_FALSE(ball->triggerCollider.IsLiving());
    ball->Deactivate();
    EXPECT_TRUE(ball->ballRB->isKinematic);
    EXPECT_FALSE(ball->IsActivated());
}

TEST(GoalTargets, TheGoalIsCompletedOnceHoweverOftenTheBallGoesIn) {
    propstest::PropScene scene;
    ASSERT_TRUE(scene.Load("football")) << engine::SceneLoader::LastFault();
    auto* ball = scene.engine.FindObjectOfType<game::SoccerBall>();
    auto* goal = scene.engine.FindObjectOfType<game::SoccerGoals>();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(goal, nullptr);
    engine::Rigidbody& body = *ball->ballRB;
    body.SetKinematic(false);
    const engine::Vector3 mouth = goal->GetTransform().Position() + engine::Vector3(1.3f, 1.0f, 0);
    const engine::Vector3 outside = mouth + engine::Vector3(-4.0f, 0.0f, 0.0f);
    game::SlowmotionManager& slowmotion = *game::SlowmotionManager::instance();
    for (int entry = 0; entry < 3; ++entry) {
        body.SetPosition(outside);
        body.SetVelocity(engine::Vector3(0.0f));
        scene.Frames(3);
        body.SetPosition(mouth);
        scene.Frames(3);
        EXPECT_EQ(Goal(), GoalProgress::completed) << entry;
        EXPECT_EQ(goal->goalCanvasAnimation->CurrentStateName(), "showResult") << entry;
        // The first entry's slow motion still runs; later ones are refused meanwhile.
        EXPECT_TRUE(slowmotion.isRunningSlowmotion) << entry;
    }
}

TEST(GoalTargets, TargetsIgnoreWhatTheyDoNotKnow) {
    {
        // A ball not named "SoccerBall" in the goal is no goal.
        propstest::PropScene scene;
        ASSERT_TRUE(scene.Load("football")) << engine::SceneLoader::LastFault();
        auto* goal = scene.engine.FindObjectOfType<game::SoccerGoals>();
        propstest::PropScene::Ball(goal->GetTransform().Position() + engine::Vector3(1.3f, 1.0f, 0),
                                   propstest::propsLayer);
        scene.Frames(5);
        EXPECT_EQ(Goal(), GoalProgress::none);
    }
    for (const char* name : {"hoop", "slamdunk"}) {
        // A prop dropped through the hoop is no basket: only the stickman's layer scores.
        propstest::PropScene scene;
        ASSERT_TRUE(scene.Load(name)) << engine::SceneLoader::LastFault();
        auto* hoop = scene.engine.FindObjectOfType<game::BasketballRing>();
        ASSERT_NE(hoop, nullptr);
        propstest::PropScene::Ball(hoop->GetTransform().Position() + engine::Vector3(0, 0.8f, 0),
                                   propstest::propsLayer, true);
        scene.RunSeconds(1.0f);
        EXPECT_EQ(Goal(), GoalProgress::none) << name;
        EXPECT_EQ(hoop->goalCanvasAnimation->CurrentStateName(), "idle") << name;
    }
}

}  // namespace
