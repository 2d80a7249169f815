#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/GameTestKit.h"
#include "game/camera/CameraParallax.h"

using engine::Vector3;

namespace {

struct CameraParallaxTest : gametest::GameFixture {
    CameraParallaxTest() { EnterScene(1); }

    // A camera of size 5 with three items (scroll factors 0, 0.1 and 0.05, 2 x 2 units).
    game::CameraParallax& MakeLayer() {
        camera = engine::GameObject::Create("Camera");
        auto* cam = camera->AddComponent<engine::Camera>();
        cam->orthographicSize = 5.0f;
        engine::GameObject* holder = engine::GameObject::Create("Holder", &camera->GetTransform());
        camera->SetActive(false);  // fields first, as content sets them
        auto* parallax = camera->AddComponent<game::CameraParallax>();
        parallax->cam.Reset(cam);
        parallax->itemsHolder.Reset(&holder->GetTransform());
        for (float factor : {0.0f, 0.1f, 0.05f}) {
            engine::GameObject* item = engine::GameObject::Create("Item", &holder->GetTransform());
            game::ParallaxItem entry;
            entry.root.Reset(&item->GetTransform());
            entry.scrollFactor = factor;
            entry.clampBoxBounds = {2.0f, 2.0f};
            parallax->items.push_back(entry);
        }
        camera->SetActive(true);
        return *parallax;
    }
    Vector3 Local(const game::CameraParallax& p, int i) const {
        return p.items[static_cast<size_t>(i)].root->LocalPosition();
    }
    void Move(Vector3 by) {
        camera->GetTransform().SetPosition(camera->GetTransform().Position() + by);
        Frames(1);
    }

    engine::GameObject* camera = nullptr;
};

TEST_F(CameraParallaxTest, AStillCameraMovesNothing) {
    game::CameraParallax& layer = MakeLayer();
    Frames(1);
    const Vector3 before[] = {Local(layer, 0), Local(layer, 1), Local(layer, 2)};
    Frames(30);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Local(layer, i).x, before[i].x) << i;
        EXPECT_FLOAT_EQ(Local(layer, i).y, before[i].y) << i;
    }
}

TEST_F(CameraParallaxTest, ItemsScrollAgainstTheCameraAtTheirOwnRate) {
    game::CameraParallax& layer = MakeLayer();
    Frames(1);
    const Vector3 before[] = {Local(layer, 0), Local(layer, 1), Local(layer, 2)};
    Move({0.1f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(Local(layer, 0).x, before[0].x);            // factor 0 stays with the camera
    EXPECT_NEAR(Local(layer, 1).x, before[1].x - 0.1f, 1e-4f);  // 0.1 stands still in the world
    EXPECT_NEAR(Local(layer, 2).x, before[2].x - 0.05f, 1e-4f);
}

TEST_F(CameraParallaxTest, AnItemThatLeavesTheViewComesBackOnTheOtherSide) {
    game::CameraParallax& layer = MakeLayer();
    Frames(1);
    // The camera runs right: the world-fixed item drifts out on the left and wraps to the right.
    // Its bounds were doubled to 4 units, a quarter of which may stick out of the view.
    const float margin = 0.25f * 4.0f;
    int wraps = 0;
    float last = Local(layer, 1).x;
    for (int i = 0; i < 400; ++i) {
        Move({0.1f, 0.0f, 0.0f});
        const float x = Local(layer, 1).x;
        ASSERT_GE(x, layer.minLocalCorner.x - margin - 0.1f) << "frame " << i;
        ASSERT_LE(x, layer.maxLocalCorner.x + margin) << "frame " << i;
        if (x > last) ++wraps;
        last = x;
    }
    EXPECT_GE(wraps, 2);
}

TEST_F(CameraParallaxTest, ZoomingOutScalesTheLayerAndKeepsTheItemsInPlace) {
    game::CameraParallax& layer = MakeLayer();
    Frames(1);
    const Vector3 before = Local(layer, 1);
    layer.cam->orthographicSize = 10.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(layer.itemsHolder->LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(layer.items[1].clampBoxBounds.x, 2.0f * 2.0f * 2.0f);
    EXPECT_FLOAT_EQ(Local(layer, 1).x, before.x);
    EXPECT_FLOAT_EQ(layer.maxLocalCorner.y, 5.0f);  // the view in the holder's space stays
}

}  // namespace
