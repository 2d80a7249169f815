/*
 * Runs a CameraFollow through simulated frames and checks the camera's zoom and position against
 * known targets, shots and camera states. Most tests build the rig with MakeCamera, request a shot
 * or a state, advance the clock with RunSeconds, then read Zoom and At. The waits are chosen
 * against the phase lengths in Shot and the one-second transition set in MakeCamera, so changing
 * either shifts what the assertions see. GroundFramingTest adds a ground and a shot that must keep
 * it in view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/GameTestKit.h"
#include "game/camera/CameraFollow.h"
#include "game/services/PrefKeys.h"

using engine::Vector3;
using game::CameraFollow;
using game::TempFollowSettings;

namespace {

struct CameraFollowTest : gametest::GameFixture {
    CameraFollowTest() { EnterScene(1); }

    // The level camera at (0, 5, -10), following a target at the origin.
    CameraFollow& MakeCamera(bool lockY = false) {
        // Each call builds a new camera and a new target and leaves the earlier ones in the scene;
        // the target field then points to the newest one, which is what later calls of Shot
        // follow.
        engine::GameObject* object = engine::GameObject::Create("Camera");
        object->GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
        auto* camera = object->AddComponent<engine::Camera>();
        object->SetActive(false);  // fields first, as content sets them
        auto* follow = object->AddComponent<CameraFollow>();
        follow->cam.Reset(camera);
        follow->lockY = lockY;
        // The only state, so index 0 is the one valid argument for SetCameraState in these tests.
        follow->states = {game::CameraState{{-14.0f, 7.0f, 0.0f}, 20.0f}};
        // Entering or leaving a state takes one second; the tests wait 1.2 s to be past the end
        // and 0.5 s to be in the middle.
        follow->defaultTransition.time = 1.0f;
        object->SetActive(true);
        target = engine::GameObject::Create("Target");
        follow->SetCameraTarget(&target->GetTransform());
        return *follow;
    }
    float Zoom(const CameraFollow& c) const { return c.cam->orthographicSize; }
    Vector3 At(const CameraFollow& c) const { return c.GetGameObject().GetTransform().Position(); }
    // Needs MakeCamera first, since it dereferences target. With the default times a shot lasts
    // 0.5 + 1 + 0.5 = 2 s.
    TempFollowSettings Shot(float zoom, float in = 0.5f, float hold = 1.0f, float out = 0.5f) {
        return {0.0f, &target->GetTransform(), zoom, Vector3(0.0f), in, hold, out};
    }

    engine::GameObject* target = nullptr;
};

TEST_F(CameraFollowTest, TheSavedZoomSetsTheSizeAndTheFollowOffset) {
    struct Case {
        float saved;
        float size;
        Vector3 offset;
    };
    // The offsets fit a straight line from (0.21, 3.24) at size 4 to (2.5, 5) at size 11. 7.5 lies
    // halfway, which gives (0.21 + 2.5) / 2 = 1.355 and (3.24 + 5) / 2 = 4.12; 12 is past the end
    // and keeps the end value.
    const Case cases[] = {{7.5f, 7.5f, {1.355f, 4.12f, 0.0f}},
                          {4.0f, 4.0f, {0.21f, 3.24f, 0.0f}},
                          {12.0f, 12.0f, {2.5f, 5.0f, 0.0f}},
                          {-3.0f, 15.0f, {2.5f, 5.0f, 0.0f}},  // unusable: the default
                          {NAN, 15.0f, {2.5f, 5.0f, 0.0f}}};
    for (const Case& c : cases) {
        // Saved before the camera exists, because the size is expected right after MakeCamera,
        // without a frame in between.
        engine::Preferences::SetFloat(game::PrefKeys::cameraSize, c.saved);
        CameraFollow& camera = MakeCamera();
        EXPECT_FLOAT_EQ(Zoom(camera), c.size) << c.saved;
        EXPECT_FLOAT_EQ(camera.startCamSize, c.size);
        EXPECT_NEAR(camera.followOffset.x, c.offset.x, 1e-5f) << c.saved;
        EXPECT_NEAR(camera.followOffset.y, c.offset.y, 1e-5f) << c.saved;
        // Cameras of earlier rows are still in the scene, so this also shows that the newest one
        // takes over the instance.
        EXPECT_EQ(CameraFollow::instance.Get(), &camera);
        EXPECT_FLOAT_EQ(camera.states[0].center.x, -14.0f);  // the level's own map-edit view
    }
}

TEST_F(CameraFollowTest, AShotPlaysItsPhasesThenFreeFollowResumesAtTheStartZoom) {
    CameraFollow& camera = MakeCamera();
    camera.TempFollow(Shot(5.0f));
    EXPECT_FALSE(camera.IsTempFollowFree());
    // Halfway through the 0.5 s zoom-in, so the size must lie strictly between the start and the
    // shot's zoom.
    RunSeconds(0.25f);
    EXPECT_LT(Zoom(camera), 15.0f);
    EXPECT_GT(Zoom(camera), 5.0f);
    RunSeconds(0.5f);  // holding
    EXPECT_FLOAT_EQ(Zoom(camera), 5.0f);
    // Redirected while it runs.
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->GetTransform().SetPosition({30.0f, 0.0f, 0.0f});
    camera.SetCameraTarget(&other->GetTransform());
    // Now 1.25 s into the shot, still before the hold ends at 1.5 s, so the move towards the new
    // target happens within the shot.
    RunSeconds(0.5f);
    EXPECT_GT(At(camera).x, 20.0f);
    // 2.25 s in total, just past the shot's 2 s.
    RunSeconds(1.0f);
    EXPECT_TRUE(camera.IsTempFollowFree());
    EXPECT_FLOAT_EQ(Zoom(camera), 15.0f);
    RunSeconds(1.0f);
    EXPECT_NEAR(At(camera).x, 30.0f + camera.followOffset.x, 0.05f);
    EXPECT_FLOAT_EQ(At(camera).z, -10.0f);  // the depth never changes
}

TEST_F(CameraFollowTest, ShotsRequestedDuringAShotOrInAStateAreDropped) {
    CameraFollow& camera = MakeCamera();
    // The hold is far longer than the test, so only StopTempFollow can end this shot.
    camera.TempFollow(Shot(5.0f, 0.2f, 100000.0f));
    camera.TempFollow(Shot(2.0f));
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(camera.currentRunningSettings.targetCamSize, 5.0f);
    EXPECT_FLOAT_EQ(Zoom(camera), 5.0f);
    camera.StopTempFollow();
    EXPECT_TRUE(camera.IsTempFollowFree());
    EXPECT_FLOAT_EQ(Zoom(camera), 5.0f);  // the zoom stays where it was

    camera.SetCameraState(0);
    // Past the one-second transition, so the state is fully entered when the next shot is
    // requested.
    RunSeconds(1.2f);
    camera.TempFollow(Shot(2.0f));
    EXPECT_TRUE(camera.IsTempFollowFree());
    EXPECT_FLOAT_EQ(Zoom(camera), 20.0f);
}

TEST_F(CameraFollowTest, AReturnDuringTheEnteringTransitionIsRefused) {
    CameraFollow& camera = MakeCamera();
    RunSeconds(1.0f);
    camera.SetCameraState(0);
    RunSeconds(0.5f);
    EXPECT_TRUE(camera.isLerpingCameraState);
    EXPECT_FALSE(camera.ReturnFromCameraState());
    EXPECT_TRUE(camera.currentState.has_value());
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(Zoom(camera), 20.0f);
    EXPECT_FLOAT_EQ(At(camera).x, -14.0f);  // the map-edit view
    EXPECT_TRUE(camera.ReturnFromCameraState());
    // The state is given up as soon as the return starts, while the movement back still takes its
    // second.
    EXPECT_FALSE(camera.currentState.has_value());
    RunSeconds(1.2f);
    EXPECT_FALSE(camera.isLerpingCameraState);
    EXPECT_NEAR(Zoom(camera), 15.0f, 1e-4f);  // the free follow's zoom again
    camera.SetCameraState(5);                 // no such state: logged, nothing moves
    EXPECT_FALSE(camera.currentState.has_value());
}

TEST_F(CameraFollowTest, WithLockYTheCameraKeepsItsStartHeight) {
    CameraFollow& camera = MakeCamera(/*lockY=*/true);
    target->GetTransform().SetPosition({10.0f, 40.0f, 0.0f});
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(At(camera).y, 5.0f);
    EXPECT_GT(At(camera).x, 5.0f);
    camera.TempFollow(Shot(5.0f));
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(At(camera).y, 5.0f);
    // 2.5 s since the request, so the 2 s shot is over before the state is entered.
    RunSeconds(1.5f);
    camera.SetCameraState(0);
    RunSeconds(1.2f);
    camera.ReturnFromCameraState();
    RunSeconds(1.2f);
    // State 0 has its centre at height 7, so ending at 5 shows that the return brings back the
    // locked height.
    EXPECT_FLOAT_EQ(At(camera).y, 5.0f);
}

TEST_F(CameraFollowTest, SlowMotionSlowsEveryTransition) {
    CameraFollow& fast = MakeCamera();
    fast.TempFollow(Shot(5.0f, 1.0f));
    RunSeconds(0.5f);
    // Copied to a plain number because the scene is entered anew below and fast is not used after
    // that. Comparing two runs also keeps the test independent of the easing curve.
    const float zoomAtFullSpeed = Zoom(fast);

    EnterScene(1);
    CameraFollow& slow = MakeCamera();
    engine::Time::SetTimeScale(0.5f);
    slow.TempFollow(Shot(5.0f, 1.0f));
    // Half a second of frames at scale 0.5 is 0.25 s of game time; the second half second below
    // brings it to 0.5 s, the point where the fast camera was measured.
    RunSeconds(0.5f);
    EXPECT_GT(Zoom(slow), zoomAtFullSpeed + 1.0f);  // less far from 15 towards 5
    RunSeconds(0.5f);
    EXPECT_NEAR(Zoom(slow), zoomAtFullSpeed, 0.4f);

    // Stopped time and instant transitions never make the position not a number.
    engine::Time::SetTimeScale(0.0f);
    // Without this the running shot would cause the next request to be dropped, and the
    // zero-length phases would never be tried.
    slow.StopTempFollow();
    // A zero time step over a zero duration is 0 / 0, which gives NaN unless the code handles it
    // apart.
    slow.TempFollow(Shot(5.0f, 0.0f, 0.0f, 0.0f));
    RunSeconds(0.2f);
    EXPECT_TRUE(std::isfinite(At(slow).x));
    EXPECT_TRUE(std::isfinite(Zoom(slow)));
}

// A flat ground on layer 8 whose top is y = 0, and a camera whose shots may frame it.
struct GroundFramingTest : CameraFollowTest {
    GroundFramingTest() {
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(8);
        ground->GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
        // The box is 2 high and centred at y = -1, so its top lies at -1 + 1 = 0.
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 2.0f, 4.0f});
    }
    CameraFollow& MakeFramingCamera() {
        CameraFollow& camera = MakeCamera();
        // A bit mask: bit 8 has to match the layer given to the ground in the constructor, or the
        // framing would not look at it.
        camera.groundFraming.groundLayers = 1u << 8;
        camera.groundFraming.headroom = 2.0f;
        camera.groundFraming.groundMargin = 1.0f;
        camera.groundFraming.maxCamSize = 12.0f;
        camera.groundFraming.keepInside = 0.4f;
        // The hold outlasts every test, so the framing stays active until the fixture ends.
        TempFollowSettings shot = Shot(3.0f, 0.2f, 1e30f);
        shot.offset = {1.0f, 0.5f, 0.0f};
        shot.keepGroundInView = true;
        camera.TempFollow(shot);
        return camera;
    }
};

TEST_F(GroundFramingTest, TheViewWidensOnlyAsFarAsTheTargetsHeightAsksAndClosesAgain) {
    CameraFollow& camera = MakeFramingCamera();
    // The zoom: half the span from 1 below the ground to 2 above the target, or wider where the
    // target would come nearer the top than 40 % of the half-height; from 3 up to 12.
    struct Case {
        float height;
        float zoom;
        bool groundShown;
    };
    // With the bottom edge at -1 and a half-height z, the centre is at z - 1 and a target at h may
    // sit at most 0.6 z above it, so z is at least (h + 1) / 1.6. For h = 6 half the span, (8 + 1)
    // / 2 = 4.5, is larger than 7 / 1.6 = 4.375; for h = 8 the margin wins with 9 / 1.6 = 5.625
    // over 5.5; for 17 it is 18 / 1.6 = 11.25; for 40 it would be 25.6 and is capped at 12. The
    // last row comes down again to show the view closing.
    const Case cases[] = {{1.0f, 3.0f, true},    {6.0f, 4.5f, true},    {8.0f, 5.625f, true},
                          {17.0f, 11.25f, true}, {40.0f, 12.0f, false}, {0.5f, 3.0f, true}};
    for (const Case& c : cases) {
        target->GetTransform().SetPosition({20.0f, c.height, 0.0f});
        RunSeconds(2.0f);
        EXPECT_NEAR(Zoom(camera), c.zoom, 0.05f) << c.height;
        const Vector3 at = At(camera);
        // The orthographic size is half the view's height, so the position plus or minus the zoom
        // gives the top and bottom edges.
        EXPECT_LE(c.height + 2.0f, at.y + Zoom(camera) + 0.05f) << "headroom over " << c.height;
        if (c.groundShown) {
            EXPECT_LE(at.y - Zoom(camera), -1.0f + 0.05f) << "the ground under " << c.height;
        } else {
            EXPECT_LT(std::fabs(c.height - at.y), Zoom(camera)) << "the target stays in view";
        }
        EXPECT_NEAR(at.x, 21.0f, 0.05f) << "the shot's own offset across";
    }
}

TEST_F(GroundFramingTest, AFastTargetStaysOffTheEdgesWhileTheFramingCatchesUp) {
    CameraFollow& camera = MakeFramingCamera();
    RunSeconds(0.5f);
    const float aspect = camera.cam->Aspect();
    float worst = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        // Up and away at 30 units a second, then straight down.
        const Vector3 p = target->GetTransform().Position();
        const float vy = frame < 60 ? 30.0f : -40.0f;
        target->GetTransform().SetPosition(p + Vector3(30.0f, vy, 0.0f) / 60.0f);
        engine.Frame(1.0f / 60.0f);
        // Measured after the frame, so the camera has already answered this step of the target.
        const Vector3 d = target->GetTransform().Position() - At(camera);
        // Distances are divided by the half-height and half-width, so 0 is the centre and 1 is an
        // edge on both axes.
        worst = std::max(
            {worst, std::fabs(d.y) / Zoom(camera), std::fabs(d.x) / (Zoom(camera) * aspect)});
    }
    // 0.6 is what keepInside = 0.4 leaves of the half-extent.
    EXPECT_LE(worst, 0.6f + 1e-3f) << "within 60 % of the half-extents from the centre";
}

TEST_F(CameraFollowTest, TheResultsFramingSettlesBesideTheRestedTarget) {
    CameraFollow& camera = MakeCamera();
    camera.resultsFraming = {
        {4.0f, 0.5f, 0.0f}, 3.5f, {0.8f, engine::AnimationCurve::Linear(0, 0, 1, 1)}};
    target->GetTransform().SetPosition({30.0f, 1.0f, 0.0f});
    camera.TempFollow(Shot(3.0f, 0.2f, 1e30f));
    RunSeconds(1.0f);
    // Called while the endless shot is still running, so it has to end that shot itself.
    camera.FrameResults();
    EXPECT_TRUE(camera.IsTempFollowFree()) << "the run's shot is over";
    EXPECT_TRUE(camera.currentState.has_value());
    RunSeconds(0.4f);
    EXPECT_TRUE(camera.isLerpingCameraState);
    // One second in total, past the 0.8 s transition: the camera rests at the target plus the
    // offset, 30 + 4 across and 1 + 0.5 up.
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(At(camera).x, 34.0f);
    EXPECT_FLOAT_EQ(At(camera).y, 1.5f);
    EXPECT_FLOAT_EQ(At(camera).z, -10.0f);
    EXPECT_FLOAT_EQ(Zoom(camera), 3.5f);
    camera.TempFollow(Shot(8.0f));
    EXPECT_TRUE(camera.IsTempFollowFree()) << "no shot takes over from the results";

    camera.SetCameraTarget(nullptr);
    // Cleared by hand, since the state set by the first FrameResults would otherwise make the last
    // check fail whatever the second call did.
    camera.currentState.reset();
    camera.FrameResults();  // nothing to frame
    EXPECT_FALSE(camera.currentState.has_value());
}

}  // namespace
