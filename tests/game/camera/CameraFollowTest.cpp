#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
        engine::GameObject* object = engine::GameObject::Create("Camera");
        object->GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
        auto* camera = object->AddComponent<engine::Camera>();
        object->SetActive(false);  // fields first, as content sets them
        auto* follow = object->AddComponent<CameraFollow>();
        follow->cam.Reset(camera);
        follow->lockY = lockY;
        follow->states = {game::CameraState{{-14.0f, 7.0f, 0.0f}, 20.0f}};
        follow->defaultTransition.time = 1.0f;
        object->SetActive(true);
        target = engine::GameObject::Create("Target");
        follow->SetCameraTarget(&target->GetTransform());
        return *follow;
    }
    float Zoom(const CameraFollow& c) const { return c.cam->orthographicSize; }
    Vector3 At(const CameraFollow& c) const { return c.GetGameObject().GetTransform().Position(); }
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
    const Case cases[] = {{7.5f, 7.5f, {1.355f, 4.12f, 0.0f}},
                          {4.0f, 4.0f, {0.21f, 3.24f, 0.0f}},
                          {12.0f, 12.0f, {2.5f, 5.0f, 0.0f}},
                          {-3.0f, 15.0f, {2.5f, 5.0f, 0.0f}},  // unusable: the default
                          {NAN, 15.0f, {2.5f, 5.0f, 0.0f}}};
    for (const Case& c : cases) {
        engine::Preferences::SetFloat(game::PrefKeys::cameraSize, c.saved);
        CameraFollow& camera = MakeCamera();
        EXPECT_FLOAT_EQ(Zoom(camera), c.size) << c.saved;
        EXPECT_FLOAT_EQ(camera.startCamSize, c.size);
        EXPECT_NEAR(camera.followOffset.x, c.offset.x, 1e-5f) << c.saved;
        EXPECT_NEAR(camera.followOffset.y, c.offset.y, 1e-5f) << c.saved;
        EXPECT_EQ(CameraFollow::instance.Get(), &camera);
        EXPECT_FLOAT_EQ(camera.states[0].center.x, -14.0f);  // the level's own map-edit view
    }
}

TEST_F(CameraFollowTest, AShotPlaysItsPhasesThenFreeFollowResumesAtTheStartZoom) {
    CameraFollow& camera = MakeCamera();
    camera.TempFollow(Shot(5.0f));
    EXPECT_FALSE(camera.IsTempFollowFree());
    RunSeconds(0.25f);
    EXPECT_LT(Zoom(camera), 15.0f);
    EXPECT_GT(Zoom(camera), 5.0f);
    RunSeconds(0.5f);  // holding
    EXPECT_FLOAT_EQ(Zoom(camera), 5.0f);
    // Redirected while it runs.
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->GetTransform().SetPosition({30.0f, 0.0f, 0.0f});
    camera.SetCameraTarget(&other->GetTransform());
    RunSeconds(0.5f);
    EXPECT_GT(At(camera).x, 20.0f);
    RunSeconds(1.0f);
    EXPECT_TRUE(camera.IsTempFollowFree());
    EXPECT_FLOAT_EQ(Zoom(camera), 15.0f);
    RunSeconds(1.0f);
    EXPECT_NEAR(At(camera).x, 30.0f + camera.followOffset.x, 0.05f);
    EXPECT_FLOAT_EQ(At(camera).z, -10.0f);  // the depth never changes
}

TEST_F(CameraFollowTest, ShotsRequestedDuringAShotOrInAStateAreDropped) {
    CameraFollow& camera = MakeCamera();
    camera.TempFollow(Shot(5.0f, 0.2f, 100000.0f));
    camera.TempFollow(Shot(2.0f));
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(camera.currentRunningSettings.targetCamSize, 5.0f);
    EXPECT_FLOAT_EQ(Zoom(camera), 5.0f);
    camera.StopTempFollow();
    EXPECT_TRUE(camera.IsTempFollowFree());
    EXPECT_FLOAT_EQ(Zoom(camera), 5.0f);  // the zoom stays where it was

    camera.SetCameraState(0);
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
    RunSeconds(1.5f);
    camera.SetCameraState(0);
    RunSeconds(1.2f);
    camera.ReturnFromCameraState();
    RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(At(camera).y, 5.0f);
}

TEST_F(CameraFollowTest, SlowMotionSlowsEveryTransition) {
    CameraFollow& fast = MakeCamera();
    fast.TempFollow(Shot(5.0f, 1.0f));
    RunSeconds(0.5f);
    const float zoomAtFullSpeed = Zoom(fast);

    EnterScene(1);
    CameraFollow& slow = MakeCamera();
    engine::Time::SetTimeScale(0.5f);
    slow.TempFollow(Shot(5.0f, 1.0f));
    RunSeconds(0.5f);
    EXPECT_GT(Zoom(slow), zoomAtFullSpeed + 1.0f);  // less far from 15 towards 5
    RunSeconds(0.5f);
    EXPECT_NEAR(Zoom(slow), zoomAtFullSpeed, 0.4f);

    // Stopped time and instant transitions never make the position not a number.
    engine::Time::SetTimeScale(0.0f);
    slow.StopTempFollow();
    slow.TempFollow(Shot(5.0f, 0.0f, 0.0f, 0.0f));
    RunSeconds(0.2f);
    EXPECT_TRUE(std::isfinite(At(slow).x));
    EXPECT_TRUE(std::isfinite(Zoom(slow)));
}

}  // namespace
