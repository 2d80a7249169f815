// The giant and his cage on their scene: the cage follows the giant's hand, and a stickman flying
// into it is locked in for good: the giant freezes, the door swings shut and the goal is met.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"
#include "game/props/GiantCage.h"
#include "game/services/LevelGoalManager.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

struct GiantScene : propstest::PropScene {
    game::GiantCage* cage = nullptr;

    bool Load() {
        if (!PropScene::Load("giant")) return false;
        cage = engine.FindObjectOfType<game::GiantCage>();
        return cage != nullptr && Ragdoll() != nullptr;
    }
    game::GoalProgress Goal() const { return game::LevelGoalManager::instance->goal.progress; }
    // How far the door is turned from `angle`, degrees, either way round.
    float DoorFrom(float angle) const {
        return std::abs(
            std::remainder(engine::EulerZ(cage->cageDoor->LocalRotation()) - angle, 360.0f));
    }
};

TEST(GiantCage, TheCageHangsFromTheGiantsSwingingHand) {
    GiantScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    const float speed = scene.cage->giantStickmanAnim->speed;
    EXPECT_GE(speed, 0.8f);
    EXPECT_LE(speed, 1.5f);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60 * 3; ++i) {
        scene.Frames(1);
        const engine::Vector3 hand = scene.cage->cageAnchorTarget->Position();
        EXPECT_NEAR(glm::length(scene.cage->cageAnchor->Position() - hand), 0.0f, 0.05f) << i;
        lowest = std::min(lowest, hand.y);
        highest = std::max(highest, hand.y);
    }
    EXPECT_GT(highest - lowest, 0.3f) << "the arm swings";
    EXPECT_TRUE(scene.AllFinite());
}

TEST(GiantCage, AStickmanFlyingInIsLockedInAndTheGoalIsMet) {
    GiantScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    EXPECT_LT(scene.DoorFrom(scene.cage->startLocRotation), 1e-3f) << "open";
    scene.director->launchDelay = 0.0f;  // the scene's own throw, into the cage
    ASSERT_TRUE(scene.RunUntil([&] { return scene.cage->IsActivated(); }, 3.0f));
    EXPECT_EQ(scene.Goal(), game::GoalProgress::completed);
    EXPECT_FLOAT_EQ(scene.cage->giantStickmanAnim->speed, 0.0f);
    scene.RunSeconds(1.2f);
    EXPECT_LT(scene.DoorFrom(scene.cage->endLocRotation), 1e-3f) << "shut";
    scene.RunSeconds(4.0f);
    // Still inside: every limb within the cage's box.
    const engine::Transform& box = scene.cage->GetTransform();
    for (const auto& limb : scene.Ragdoll()->physicsLimbs) {
        const engine::Vector3 local = box.InverseTransformPoint(limb->GetTransform().Position());
        EXPECT_LT(std::abs(local.x), 1.3f) << limb->GetLimbName();
        EXPECT_LT(std::abs(local.y), 1.3f) << limb->GetLimbName();
    }
    EXPECT_TRUE(scene.AllFinite());
}

TEST(GiantCage, SomethingThatIsNoStickmanDoesNotLockIt) {
    GiantScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    propstest::PropScene::Ball(scene.cage->GetTransform().Position(), propstest::propsLayer, true);
    scene.RunSeconds(1.0f);
    EXPECT_FALSE(scene.cage->IsActivated());
    EXPECT_EQ(scene.Goal(), game::GoalProgress::none);
}

}  // namespace
