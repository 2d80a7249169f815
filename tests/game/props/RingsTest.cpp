// Rings on their scene: the stickman's flight lights every ring and the ring level's goal counts
// them at the end; the burning ring sets limbs that do not burn yet on fire.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/props/FireSpreadable.h"
#include "game/props/FiredRing.h"
#include "game/props/Level5GoalManager.h"
#include "game/services/LevelGoalManager.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

using game::GoalProgress;

// Ties the goal manager, the burning ring and the ragdoll together for the tests, which go on to
// use all three without null checks; Load therefore fails if one of them is absent.
struct RingScene : propstest::PropScene {
    game::Level5GoalManager* goals = nullptr;
    game::FiredRing* fireRing = nullptr;

    bool Load() {
        if (!PropScene::Load("rings")) return false;
        goals = engine.FindObjectOfType<game::Level5GoalManager>();
        fireRing = Get<game::FiredRing>("Fire Ring");
        return goals != nullptr && fireRing != nullptr && Ragdoll() != nullptr;
    }
    // The scene's own throw, through all three rings (each ring slows time down a while).
    void Fly() {
        director->launchDelay = 0.0f;
        RunSeconds(3.0f);
    }
    // The goal is worked out anew at each call from the rings as they are then, so a test can ask
    // before the flight, after it, and again once a ring is put out. The default RaceStats serves
    // because the rings decide the result here.
    GoalProgress Goal() { return goals->GetGoal(game::RaceStats{}).progress; }
    // Counts effects on the limb's object and below it, which finds those parented to the limb
    // when it caught fire. The cast keeps comparisons with plain int literals free of
    // signed/unsigned mixing.
    int FireOn(const game::StickmanPhysicsLimb& limb) const {
        return static_cast<int>(
            limb.GetGameObject().GetComponentsInChildren<game::FireFX>().size());
    }
};

TEST(Rings, TheFlightLightsEveryRingAndTheGoalCountsThemAtTheEnd) {
    RingScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    ASSERT_EQ(scene.goals->rings.size(), 3u);
    EXPECT_EQ(scene.Goal(), GoalProgress::failed) << "no ring lit yet";
    scene.Fly();
    for (const auto& ring : scene.goals->rings) {
        EXPECT_TRUE(ring->activated) << ring->GetGameObject().GetName();
        EXPECT_EQ(ring->front->color, ring->frontActivatedColor);
        EXPECT_EQ(ring->back->color, ring->backActivatedColor);
    }
    EXPECT_EQ(scene.Goal(), GoalProgress::completed);
    // The burning ring's three fire effects, carried by the limbs they caught on.
    int fires = 0;
    for (const auto& limb : scene.Ragdoll()->physicsLimbs) {
        fires += scene.FireOn(*limb);
        if (scene.FireOn(*limb) > 0) {
            EXPECT_TRUE(limb->isIgnited) << limb->GetLimbName();
        }
    }
    EXPECT_EQ(fires, 3);
    // Put out again, a ring that went dark fails the goal when the run ends.
    scene.goals->rings[0]->Activate(false, *scene.Limb("head")->GetComponent<engine::Collider>());
    EXPECT_EQ(scene.goals->rings[0]->front->color, scene.goals->rings[0]->frontDefaultColor);
    EXPECT_EQ(scene.Goal(), GoalProgress::failed);
}

TEST(Rings, ARingWithAnEmptyActivationMaskNeverLights) {
    RingScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    // A mask of 0 has no layer bit set, so the stickman's layer 9 (bit 512) cannot match it.
    for (const auto& ring : scene.goals->rings)
        ring->activationMask = 0;
    scene.Fly();
    for (const auto& ring : scene.goals->rings)
        EXPECT_FALSE(ring->activated) << ring->GetGameObject().GetName();
    EXPECT_EQ(scene.Goal(), GoalProgress::failed);
    // The unlit limbs are counted as well, because a ring that ignored its mask for fire alone
    // would still pass the colour checks.
    EXPECT_EQ(game::LimbFire::UnignitedLimbs(*scene.Ragdoll()).size(), 14u);
}

TEST(Rings, ARingLevelWithoutRingsIsCompleted) {
    gametest::GameSession level(gametest::GameSession::Start::standIns);
    level.EnterScene(6);
    auto* goals = engine::GameObject::Create("Goal")->AddComponent<game::Level5GoalManager>();
    // One frame lets the manager start before it is asked for its goal.
    level.Frames(1);
    EXPECT_TRUE(goals->rings.empty());
    EXPECT_EQ(goals->GetGoal(game::RaceStats{}).progress, GoalProgress::completed);
}

TEST(Rings, ABurningRingPutsAllItsFireOnTheOnlyLimbLeftUnlit) {
    RingScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    game::StickmanPhysicsLimb& last = *scene.Limb("lleg2");
    // The flag alone marks a limb as burning; no effect is created for the others. That leaves
    // lleg2 as the single candidate.
    for (const auto& limb : scene.Ragdoll()->physicsLimbs)
        limb->isIgnited = limb.Get() != &last;
    // The head is what touches the ring, yet it is already marked as burning. The fire has to go
    // to lleg2, which shows that targets are picked among the unlit limbs rather than by contact.
    scene.fireRing->Activate(true, *scene.Limb("head")->GetComponent<engine::Collider>());
    EXPECT_EQ(scene.FireOn(last), 3);
    EXPECT_TRUE(last.isIgnited);
    ASSERT_TRUE(last.igniteParticle.IsLiving());
    EXPECT_EQ(last.igniteParticle->Parent(), &last.GetTransform());
    // With every limb alight there is nothing left to catch.
    scene.fireRing->Activate(true, *scene.Limb("head")->GetComponent<engine::Collider>());
    // The count staying at 3 rather than rising to 6 shows that a second activation adds no
    // effects to a limb already alight.
    EXPECT_EQ(scene.FireOn(last), 3);
}

TEST(Rings, ABurningRingOnlyChangesColourForWhatIsNoStickman) {
    RingScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    // The mask now holds the props layer alone, bit 12, so the ball can light the ring. It starts
    // one unit to the left at 10 units per second and reaches the centre in about 0.1 seconds, six
    // of the twenty frames.
    scene.fireRing->activationMask = 1u << propstest::propsLayer;
    propstest::PropScene::Ball(
        scene.fireRing->GetTransform().Position() + engine::Vector3(-1, 0, 0),
        propstest::propsLayer)
        ->SetVelocity({10.0f, 0.0f, 0.0f});
    scene.Frames(20);
    EXPECT_TRUE(scene.fireRing->activated);
    EXPECT_EQ(scene.fireRing->front->color, scene.fireRing->frontActivatedColor);
    // The whole scene is searched, not just the limbs, so an effect attached to the ball would be
    // found too.
    EXPECT_EQ(scene.engine.FindObjectsOfType<game::FireFX>().size(), 0u);
}

}  // namespace
