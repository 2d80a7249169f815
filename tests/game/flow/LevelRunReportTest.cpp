// What level 0's run report measures of the run's soundness, frame by frame on the real scene.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/services/SlowmotionManager.h"
#include "tests/game/GameTestKit.h"

namespace {

TEST(LevelRunReport, CountsFramesWithTheTorsoOutOfTheCamerasViewAndValuesThatAreNotFinite) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    ASSERT_TRUE(session.Load(1));
    session.Frames(20);
    EXPECT_EQ(session.Summary()["torso_out_of_view_frames"], 0) << "the rider sits in view";
    EXPECT_EQ(session.Summary()["non_finite"], 0);

    // The camera let go of and turned away from the rider: every drawn frame counts.
    game::CameraFollow* follow = game::CameraFollow::instance.Get();
    ASSERT_NE(follow, nullptr);
    follow->SetEnabled(false);
    engine::Camera* camera = follow->cam ? follow->cam.Get() : engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 home = camera->GetTransform().Position();
    const engine::Vector2 half = camera->HalfExtents();
    // Just far enough that the rider's torso is past the view's left edge.
    camera->GetTransform().SetPosition(home + engine::Vector3(2.0f * half.x + 3.0f, 0.0f, 0.0f));
    session.Frames(5);
    EXPECT_EQ(session.Summary()["torso_out_of_view_frames"], 5);
    camera->GetTransform().SetPosition(home);
    session.Frames(3);
    EXPECT_EQ(session.Summary()["torso_out_of_view_frames"], 5) << "back in view";

    // A zoom that is no number: counted, and no torso is in such a view.
    const float size = camera->orthographicSize;
    camera->orthographicSize = std::numeric_limits<float>::quiet_NaN();
    session.Frames(2);
    camera->orthographicSize = size;
    session.Frames(1);
    EXPECT_EQ(session.Summary()["non_finite"], 2);
    EXPECT_EQ(session.Summary()["torso_out_of_view_frames"], 7);
}

// A slow motion cut short leaves the manager's flag set (the menu's crash, cut by entering a
// level): the level's throw is still the moment its own slow motion began.
TEST(LevelRunReport, TheThrowIsTheLevelsOwnSlowMotionNotOneCutShortBefore) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    ASSERT_TRUE(session.Load(1));
    game::SlowmotionManager* slow = game::SlowmotionManager::instance();
    ASSERT_NE(slow, nullptr);
    slow->CreateSlowmotion(game::SlowmotionParams(0.1f, 0.2f, 2.0f, 0.4f));
    session.Frames(2);
    slow->StopSlowmotion();
    ASSERT_TRUE(slow->isRunningSlowmotion);
    ASSERT_TRUE(session.Load(1));
    session.Frames(30);
    EXPECT_EQ(session.Summary()["events"]["throw"], -1) << "no throw yet";
}

}  // namespace
