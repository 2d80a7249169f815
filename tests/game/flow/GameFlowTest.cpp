// The game controller, the dismount arrow and the ramp on their own, and the controller's start
// on the real level 0 scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/flow/DismountArrow.h"
#include "game/flow/GameController.h"
#include "game/flow/Ramp.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStatsManager.h"
#include "game/services/SlowmotionManager.h"
#include "tests/game/GameTestKit.h"

namespace {

using engine::GameObject;
using game::GameState;

struct FlowFixture : gametest::GameFixture {
    FlowFixture() { EnterScene(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    // The arrow turns its own transform, since root points back at the object it sits on. The
    // angles are set before any frame runs, so the first frame already sees them.
    game::DismountArrow* Arrow(float minAngle, float maxAngle) {
        GameObject* go = GameObject::Create("Arrow");
        auto* arrow = go->AddComponent<game::DismountArrow>();
        arrow->root.Reset(&go->GetTransform());
        arrow->minAngle = minAngle;
        arrow->maxAngle = maxAngle;
        arrow->progressSpeed = 3.0f;
        return arrow;
    }
    // The stats manager is added before the controller, so it is already on the object when the
    // controller arrives. isInMenu is set before a frame runs, because the controller's start
    // depends on it.
    game::GameController* Controller(bool inMenu) {
        GameObject* go = GameObject::Create("Controller");
        go->AddComponent<game::RaceStatsManager>();
        auto* gc = go->AddComponent<game::GameController>();
        gc->isInMenu = inMenu;
        return gc;
    }
};

// The expected angle for a swing progress p, found by blending the two rotations and reading z
// back. Between 0 and 80 degrees, p = 0.25 gives 20.
float AngleAt(float p, float minAngle, float maxAngle) {
    return engine::EulerZ(
        engine::Slerp(engine::Euler(0, 0, minAngle), engine::Euler(0, 0, maxAngle), p));
}

TEST_F(FlowFixture, ReleasingTheDismountWithinAFifthOfASecondChoosesAtThatMoment) {
    game::DismountArrow* arrow = Arrow(0.0f, 80.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(arrow->chosenAngle, 0.0f) << "the swing starts at minAngle";
    arrow->StartRotate(&arrow->GetTransform(), nullptr);
    const float pressed = engine::Time::GameTime();
    // Three frames are 0.05 s, under the 0.2 s threshold, so the release is only remembered and
    // the arrow swings on.
    Frames(3);
    arrow->SelectDirection();  // about 0.05 s after the press
    EXPECT_TRUE(arrow->rotating) << "too early: the choice waits";
    EXPECT_TRUE(arrow->releasedBeforeTimeThreshold);
    // No second release is sent: the arrow has to stop by itself once the threshold has passed.
    while (arrow->rotating)
        Frames(1);
    EXPECT_GT(engine::Time::GameTime(), pressed + 0.2f);
    // The upper bound allows three frames beyond the threshold, so the choice must follow it
    // closely.
    EXPECT_LT(engine::Time::GameTime(), pressed + 0.25f);
    EXPECT_TRUE(arrow->isUsed);
    EXPECT_NEAR(arrow->chosenAngle, AngleAt(arrow->chosenProgress, 0.0f, 80.0f), 1e-3f);
    EXPECT_GT(arrow->chosenProgress, 0.0f);
}

TEST_F(FlowFixture, CrossingTheLineWhileSwingingEndsTheChoiceWithoutUsingIt) {
    game::DismountArrow* arrow = Arrow(10.0f, 70.0f);
    Frames(1);
    EXPECT_FALSE(arrow->EndRotateForcedCallback()) << "nothing to end";
    arrow->StartRotate(&arrow->GetTransform(), nullptr);
    // A third of a second of swinging, to move the angle away from its start.
    Frames(20);
    const float swung = arrow->chosenAngle;
    EXPECT_TRUE(arrow->EndRotateForcedCallback());
    EXPECT_FALSE(arrow->isUsed);
    Frames(5);
    EXPECT_FLOAT_EQ(arrow->chosenAngle, swung) << "the last swing angle stays for the impact";
}

TEST_F(FlowFixture, TheControllerAppliesTheDefaultPhysicsWhateverTheContentSays) {
    // A value other than the expected 8, so that the check below can pass only if the controller
    // sets it.
    engine::Physics::SetDefaultSolverIterations(3);
    game::GameController* gc = Controller(false);
    // These stand for settings read from content. They differ from the values expected below,
    // which shows that the controller does not use them.
    gc->gamePhysicsSettings.defaultSolverIterations = 30;
    gc->gamePhysicsSettings.bounceThreshold = 9.0f;
    engine::Time::SetTimeScale(0.5f);
    Frames(1);
    EXPECT_EQ(engine::Physics::DefaultSolverIterations(), 8);
    EXPECT_EQ(engine::Physics::DefaultSolverVelocityIterations(), 2);
    EXPECT_FLOAT_EQ(engine::Physics::BounceThreshold(), 2.0f);
    EXPECT_FLOAT_EQ(engine::Physics::DefaultContactOffset(), 0.01f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(gc->gameState(), GameState::before_gameplay);
}

TEST_F(FlowFixture, EndingTheMenusRunChangesNothingAndPaysNothing) {
    game::GameController* gc = Controller(true);
    Frames(1);
    // The state is put into gameplay by hand, so that EndGame has a run it could end.
    gc->gameState(GameState::gameplay);
    const int before = game::Economy::instance()->money();
    gc->EndGame();
    EXPECT_EQ(gc->gameState(), GameState::gameplay);
    EXPECT_EQ(game::Economy::instance()->money(), before);
}

TEST_F(FlowFixture, DismountingBeforeAnyGasStartsTheRunAndTheMenusSlowMotionHolds) {
    game::GameController* level = Controller(false);
    Frames(1);
    level->DismountInput(30.0f, 0.0f);
    EXPECT_EQ(level->gameState(), GameState::gameplay);
    // The slow motion manager refuses a request while another is running, so whatever the level's
    // dismount started must be cleared before the menu's throw asks for its own.
    game::SlowmotionManager::instance()->StopSlowmotion();

    // Destroyed at once, so that the level's controller is gone before the menu's is created.
    engine.DestroyNow(level->GetGameObject());
    game::GameController* menu = Controller(true);
    Frames(2);
    menu->DismountInput(30.0f, 0.0f);
    Frames(120);  // two seconds of real time
    EXPECT_NEAR(engine::Time::TimeScale(), 0.02f, 1e-4f) << "the menu's throw stays slowed";
}

TEST_F(FlowFixture, TheBarrierGrowsUpwardsFromItsBaseWithTheRamp) {
    GameObject* slope = GameObject::Create("Slope");
    GameObject* barrier = GameObject::Create("Barrier");
    // At a scale of 2 a height in the barrier's own units is half the world height, which is why
    // the expected sizes below are divided by 2.
    barrier->GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
    auto* box = barrier->AddComponent<engine::BoxCollider>();
    box->size = {0.5f, 1.0f, 4.0f};
    auto* sprite = barrier->AddComponent<engine::SpriteRenderer>();
    sprite->drawMode = engine::SpriteDrawMode::sliced;
    sprite->size = {0.5f, 1.0f};
    auto* ramp = GameObject::Create("Ramp")->AddComponent<game::Ramp>();
    ramp->minSlopeHeight = 1.0f;
    ramp->maxSlopeHeight = 3.0f;
    ramp->barrierRelativeHeight = 0.5f;
    ramp->rampSlope.Reset(&slope->GetTransform());
    ramp->rampBarrier.Reset(&barrier->GetTransform());
    ramp->rampBarrierSprite.Reset(sprite);
    ramp->rampBarrierCollider.Reset(box);

    struct Case {
        float percent, slopeHeight;
    };
    // The height blends from 1 to 3, so 0.5 gives 1 + 0.5 * 2 = 2. Outside 0 to 1 the height stops
    // at the nearer end, while currentHeight keeps the percentage as it was passed: 2.0 stays 2.0
    // but builds a slope of 3.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.5f, 2.0f}, Case{1.0f, 3.0f}, Case{2.0f, 3.0f},
                         Case{-1.0f, 1.0f}}) {
        ramp->SetHeightPercent(c.percent);
        EXPECT_FLOAT_EQ(ramp->currentHeight, c.percent);
        EXPECT_FLOAT_EQ(slope->GetTransform().LocalScale().y, c.slopeHeight * 0.4229065f);
        // For a slope of 2 the barrier is 2.5 high in the world and 1.25 in its own units.
        const float b = (c.slopeHeight + 0.5f) / 2.0f;  // in the barrier's own units
        EXPECT_FLOAT_EQ(sprite->size.y, b) << c.percent;
        EXPECT_FLOAT_EQ(sprite->size.x, 0.5f);
        EXPECT_FLOAT_EQ(box->size.y, b);
        // With the centre at half the height the lower edge stays at 0: for 1.25 the centre is
        // 0.625, and 0.625 - 0.625 = 0. A fixed centre would let the box grow downwards too.
        EXPECT_FLOAT_EQ(box->center.y, b * 0.5f) << "the base stays where it was";
    }
}

}  // namespace
