// The pyramid on its scene: fifteen stickmen stacked on each other's shoulders stand frozen, and
// still, until something of the player's touches one; that one alone falls free.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "game/props/StickmanPyramid.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

// The base's Load(name) is hidden by the argument-free one here, hence the qualified call inside
// it.
struct PyramidScene : propstest::PropScene {
    std::vector<game::StickmanPyramidUnit*> units;

    bool Load() {
        if (!PropScene::Load("pyramid")) return false;
        // The units are collected after the base has played one frame, and a second frame follows
        // because their freeze falls due the frame after they start. A test that counted frozen
        // units without it could count too early.
        units = engine.FindObjectsOfType<game::StickmanPyramidUnit>();
        Frames(1);
        return units.size() == 15;
    }
    // Positions come out unit by unit, then limb by limb, so two results can be compared index by
    // index while neither list changes.
    std::vector<engine::Vector3> LimbPositions() const {
        std::vector<engine::Vector3> out;
        for (const auto* unit : units)
            for (const auto& limb : unit->physics->physicsLimbs)
                out.push_back(limb->GetTransform().Position());
        return out;
    }
    int Frozen() const {
        int n = 0;
        for (const auto* unit : units)
            n += unit->IsFrozen();
        return n;
    }
};

TEST(Pyramid, TheStackStandsFrozenAndStillForHalfAMinute) {
    PyramidScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    EXPECT_EQ(engine::Physics::DefaultSolverIterations(), 20);
    EXPECT_EQ(engine::Physics::DefaultSolverVelocityIterations(), 10);
    EXPECT_EQ(scene.Frozen(), 15);
    for (const auto* unit : scene.units)
        for (const auto& limb : unit->physics->physicsLimbs)
            EXPECT_TRUE(limb->rb->isKinematic);
    const std::vector<engine::Vector3> start = scene.LimbPositions();
    scene.RunSeconds(30.0f);
    const std::vector<engine::Vector3> end = scene.LimbPositions();
    float drift = 0.0f;
    // The largest displacement of a single limb is kept, not a sum or an average, so one limb
    // sagging is enough to fail the test.
    for (size_t i = 0; i < start.size(); ++i)
        drift = std::max(drift, glm::length(end[i] - start[i]));
    EXPECT_LT(drift, 1e-4f);
    EXPECT_EQ(scene.Frozen(), 15);
}

TEST(Pyramid, OnlyWhatIsOnAnActivatingLayerWakesAStickman) {
    struct Case {
        int layer;
        bool wakes;
    };
    // Each case loads a scene of its own, so a stickman released in one cannot alter the frozen
    // count of the next.
    for (const Case c : {Case{propstest::groundLayer, false}, Case{propstest::propsLayer, true}}) {
        PyramidScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        // A ball dropped on the top stickman's head.
        game::StickmanPyramidUnit* top = scene.units.front();
        for (auto* unit : scene.units)
            if (unit->GetTransform().Position().y > top->GetTransform().Position().y) top = unit;
        const engine::Vector3 head = top->physics->GetLimb("head")->GetTransform().Position();
        propstest::PropScene::Ball(head + engine::Vector3(0, 1.0f, 0), c.layer, true);
        scene.RunSeconds(1.0f);
        EXPECT_EQ(top->IsReleased(), c.wakes) << c.layer;
        // With fifteen units, 14 means that the one hit was released and the neighbours it stands
        // on stayed frozen.
        EXPECT_EQ(scene.Frozen(), c.wakes ? 14 : 15) << c.layer;
        EXPECT_EQ(top->physics->GetLimb("head")->rb->isKinematic, !c.wakes);
    }
}

TEST(Pyramid, TheThrownStickmanKnocksOnlyTheOnesItTouches) {
    PyramidScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    // Load had put the launch off by a delay of 1e9; zero lets the director make its own throw.
    scene.director->launchDelay = 0.0f;
    scene.RunSeconds(3.0f);
    // Together the two bounds accept 6 to 14 frozen units, that is 1 to 9 knocked loose, without
    // tying the test to an exact collision result.
    EXPECT_LT(scene.Frozen(), 15);
    EXPECT_GT(scene.Frozen(), 5);
    for (const auto* unit : scene.units) {
        // Released stickmen stay free ragdolls; frozen ones have not moved.
        EXPECT_EQ(unit->IsFrozen(), !unit->IsReleased());
    }
    EXPECT_TRUE(scene.AllFinite());
}

}  // namespace
