// The dart board on its scene: a stickman thrown head first at it sticks by the torso, the ring
// hit is scored by its height, and only the bull's eye completes the goal.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/camera/CameraFollow.h"
#include "game/props/BowTarget.h"
#include "game/services/LevelGoalManager.h"
#include "game/services/SlowmotionManager.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

constexpr float throwSpeed = 35.0f;

struct DartScene : propstest::PropScene {
    game::BowTarget* board = nullptr;

    bool Load() {
        if (!PropScene::Load("dartboard")) return false;
        board = engine.FindObjectOfType<game::BowTarget>();
        // Past the board's half second, when only the torso can strike it any more.
        RunSeconds(0.6f);
        return board != nullptr && Ragdoll() != nullptr;
    }
    engine::Vector3 Centre() const { return board->centrePoint->Position(); }
    // Throws the stickman head first from 3.5 left of the board, its body axis `height` above
    // the bull's eye when it gets there (the fall on the way allowed for), and plays until it
    // sticks.
    bool ThrowAt(float height) {
        const float t = 3.0f / throwSpeed;
        const float drop = 0.5f * 9.81f * t * t;
        const engine::Vector3 from = Centre() + engine::Vector3(-3.5f, height + drop, 0.0f);
        if (!director->Throw(from, -90.0f, {throwSpeed, 0.0f, 0.0f})) return false;
        return RunUntil([this] { return board->connectionLimb.IsLiving(); }, 1.0f);
    }
    std::string Label() const { return board->scoreText->text; }
    game::GoalProgress Goal() const { return game::LevelGoalManager::instance->goal.progress; }
};

TEST(DartBoard, TheRingHitIsChosenByTheHitsDistanceFromTheBullseye) {
    struct Case {
        float height;  // of the torso above the bull's eye
        const char* label;
        game::GoalProgress goal;
    };
    // Rings of half-height 0.2, 0.5 and 1.0 scoring 10, 5 and 1.
    for (const Case c :
         {Case{-0.1f, "+10", game::GoalProgress::completed},
          Case{0.3f, "+5", game::GoalProgress::none}, Case{1.2f, "", game::GoalProgress::none}}) {
        DartScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        ASSERT_TRUE(scene.ThrowAt(c.height)) << c.height;
        const game::StickmanPhysicsLimb& hit = *scene.board->connectionLimb;
        EXPECT_TRUE(hit.GetLimbName().starts_with("spine")) << hit.GetLimbName();
        // The board holds the torso limb whose contact it heard first in the step; the limbs'
        // centres lie about 0.13 apart, so any of them near the aimed height is a right hit.
        EXPECT_NEAR(hit.GetTransform().Position().y - scene.Centre().y, c.height, 0.15f);
        EXPECT_TRUE(hit.rb->isKinematic) << "it hangs on the board";
        EXPECT_EQ(scene.Label(), c.label) << c.height;
        EXPECT_EQ(scene.Goal(), c.goal) << c.height;
    }
}

TEST(DartBoard, OnlyTheTorsoOfTheLevelsStickmanMeetsTheBoard) {
    DartScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    engine::Collider& board = *scene.board->checkCollider;
    for (const auto& limb : scene.Ragdoll()->physicsLimbs) {
        const bool torso = limb->GetLimbName().starts_with("spine");
        EXPECT_EQ(
            engine::Physics::GetIgnoreCollision(board, *limb->GetComponent<engine::Collider>()),
            !torso)
            << limb->GetLimbName();
    }
}

TEST(DartBoard, AHitMustBeFasterThanTheThresholdAndARagdollSticksOnce) {
    struct Case {
        float speed;
        bool sticks;
    };
    for (const Case c : {Case{30.0f, false}, Case{30.01f, true}}) {
        DartScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        game::StickmanPhysicsLimb& chest = *scene.Limb("spine2");
        // Let go where it stands, to fall freely.
        scene.director->Throw(scene.Limb("spine0")->GetTransform().Position(), 0.0f,
                              engine::Vector3(0.0f));
        scene.board->ConnectLimb(
            propstest::Contact(chest.GetGameObject(), {c.speed, 0.0f, 0.0f}, scene.Centre()),
            chest);
        EXPECT_EQ(scene.board->connectionLimb.IsLiving(), c.sticks) << c.speed;
        EXPECT_EQ(chest.rb->isKinematic, c.sticks) << c.speed;
        if (!c.sticks) continue;
        // A later, harder hit of another limb of the same ragdoll changes nothing.
        game::StickmanPhysicsLimb& belly = *scene.Limb("spine1");
        const std::string label = scene.Label();
        scene.board->ConnectLimb(
            propstest::Contact(belly.GetGameObject(), {60.0f, 0.0f, 0.0f},
                               scene.Centre() + engine::Vector3(0.0f, 0.7f, 0.0f)),
            belly);
        EXPECT_EQ(scene.board->connectionLimb.Get(), &chest);
        EXPECT_EQ(scene.Label(), label);
    }
}

TEST(DartBoard, TheStuckTorsoStandsStillSoTheRiderComesToRest) {
    DartScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    ASSERT_TRUE(scene.ThrowAt(-0.1f));
    const engine::Vector3 struck = scene.Limb("spine0")->GetTransform().Position();
    scene.RunSeconds(1.0f);
    // The run ends once the pelvis rests: the whole torso hangs where it struck, without the
    // speed it flew at.
    for (const char* name : {"spine0", "spine1", "spine2"}) {
        const engine::Rigidbody& body = *scene.Limb(name)->rb;
        EXPECT_TRUE(body.isKinematic) << name;
        EXPECT_EQ(glm::length(body.Velocity()), 0.0f) << name;
    }
    EXPECT_EQ(scene.Limb("spine0")->GetTransform().Position(), struck);
}

TEST(DartBoard, ASuccessfulHitSlowsTimeAndTheCameraClosesInOnTheLimb) {
    DartScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    engine::GameObject* cameraObject =
        engine::Camera::Main() ? &engine::Camera::Main()->GetGameObject() : nullptr;
    ASSERT_NE(cameraObject, nullptr);
    auto* follow = cameraObject->AddComponent<game::CameraFollow>();
    ASSERT_TRUE(scene.ThrowAt(-0.1f));
    EXPECT_TRUE(game::SlowmotionManager::instance()->isRunningSlowmotion);
    // The shot's moves pass in game time, slowed down ten times.
    float closest = 1e9f;
    for (int i = 0; i < 150; ++i) {
        scene.Frames(1);
        closest = std::min(closest, engine::Camera::Main()->orthographicSize);
        if (i == 20) {
            EXPECT_NEAR(engine::Time::TimeScale(), 0.1f, 1e-3f);
        }
    }
    EXPECT_NEAR(closest, 5.0f, 0.05f) << "the close-up's zoom";
    EXPECT_FALSE(follow->IsTempFollowFree());
    const engine::Vector3 limb = scene.board->connectionLimb->GetTransform().Position();
    EXPECT_NEAR(cameraObject->GetTransform().Position().x, limb.x, 0.3f);
}

}  // namespace
