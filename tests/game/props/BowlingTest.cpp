// The bowling lane on its scene: the goal is met when every pin stands at least 0.1 from where it
// stood when the level began.
#include <gtest/gtest.h>

#include "game/props/Level13GoalManager.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

using game::GoalProgress;

// Loading insists on exactly six pins because the tests index pins and startPositions with a fixed
// 0 to 5. A scene with another count fails at Load instead of reading past the end.
struct BowlingScene : propstest::PropScene {
    game::Level13GoalManager* goals = nullptr;

    bool Load() {
        if (!PropScene::Load("bowling")) return false;
        goals = engine.FindObjectOfType<game::Level13GoalManager>();
        return goals != nullptr && goals->pins.size() == 6;
    }
    // The goal is worked out anew on each call from where the pins are at that moment, so a test
    // can move them and ask again without running a frame.
    GoalProgress Goal() { return goals->GetGoal(game::RaceStats{}).progress; }
};

TEST(Bowling, TheThrownStickmanKnocksEveryPinOffItsSpot) {
    BowlingScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    ASSERT_EQ(scene.goals->startPositions.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(scene.goals->startPositions[i], scene.goals->pins[i]->Position()) << i;
    EXPECT_EQ(scene.Goal(), GoalProgress::failed);
    // With no launch delay, the three seconds that follow are all left for the flight and the
    // tumbling pins.
    scene.director->launchDelay = 0.0f;
    scene.RunSeconds(3.0f);
    EXPECT_EQ(scene.Goal(), GoalProgress::completed);
    EXPECT_TRUE(scene.AllFinite());
}

TEST(Bowling, APinLessThanATenthFromItsSpotFailsTheGoal) {
    struct Case {
        float moved;  // every pin but the last moved 1, the last this far
        GoalProgress goal;
    };
    for (const Case c : {Case{0.09f, GoalProgress::failed}, Case{0.11f, GoalProgress::completed}}) {
        BowlingScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        for (size_t i = 0; i < 6; ++i) {
            // Kinematic bodies stay where they are put. Pins 0 to 4 go 1.0 along x and pin 5 goes
            // 0.09 or 0.11, either side of the 0.1 limit, so a single pin short of it decides the
            // result.
            auto* body = scene.goals->pins[i]->GetGameObject().GetComponent<engine::Rigidbody>();
            body->SetKinematic(true);
            body->SetPosition(scene.goals->startPositions[i] +
                              engine::Vector3(i == 5 ? c.moved : 1.0f, 0.0f, 0.0f));
        }
        EXPECT_EQ(scene.Goal(), c.goal) << c.moved;
    }
}

// The manager is created bare, so its pin list is empty and no pin can be too close to its start.
TEST(Bowling, ALaneWithoutPinsIsCompleted) {
    gametest::GameSession level(gametest::GameSession::Start::standIns);
    level.EnterScene(14);
    auto* goals = engine::GameObject::Create("Goal")->AddComponent<game::Level13GoalManager>();
    level.Frames(1);
    EXPECT_EQ(goals->GetGoal(game::RaceStats{}).progress, GoalProgress::completed);
}

}  // namespace
