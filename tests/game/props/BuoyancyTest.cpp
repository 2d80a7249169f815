/*
 * Drops small balls into box-shaped water volumes and checks when the floating behaviour counts
 * them as in water, which volume it follows and how hard it lifts. The fixture builds the pool and
 * the ball, then advances the engine in fixed steps. Water is noticed during one step and lifts
 * from the next, so tests run at least one step before they measure. Many balls have gravity
 * switched off, which leaves lift as the cause of their vertical speed.
 */
#include "game/props/Buoyancy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Expected speeds are lift times this step, so one engine frame must amount to one physics step of
// the same length.
constexpr float step = 0.02f;

// The defaults give a pool from x -10 to 10 and from y 0 down to -4, named Water but not tagged
// so.
struct Pool {
    std::string name = "Water";
    std::string tag = "Untagged";
    bool trigger = true;
    float surface = 0.0f;  // top of the volume
    float depth = 4.0f;
    float left = -10.0f;
    float right = 10.0f;
};

class BuoyancyTest : public ::testing::Test {
protected:
    // A water volume sized by its transform's scale, as levels make them.
    GameObject* Water(const Pool& pool) {
        GameObject* go = GameObject::Create(pool.name);
        go->SetTag(pool.tag);
        // The transform sits at the middle of the volume, half the depth below the surface: the
        // defaults give y 0 - 2 = -2.
        go->GetTransform().SetPosition(
            Vector3(0.5f * (pool.left + pool.right), pool.surface - 0.5f * pool.depth, 0.0f));
        go->GetTransform().SetLocalScale(Vector3(pool.right - pool.left, pool.depth, 4.0f));
        auto* box = go->AddComponent<engine::BoxCollider>();
        // A unit box takes its whole size from the scale set above; any other size would shift the
        // surface away from pool.surface.
        box->size = Vector3(1.0f);
        box->isTrigger = pool.trigger;
        return go;
    }
    // A small ball of mass 1 with a floating behaviour.
    game::Buoyancy* Floater(const Vector3& at, bool gravity = true) {
        GameObject* go = GameObject::Create("Crate");
        go->GetTransform().SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass = 1.0f;
        rb->useGravity = gravity;
        return go->AddComponent<game::Buoyancy>();
    }
    static engine::Rigidbody& Body(game::Buoyancy& b) {
        return *b.GetGameObject().GetComponent<engine::Rigidbody>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(step);
    }
    // The vertical speed one step of lift gives a weightless body held at `depth`.
    float LiftStep(game::Buoyancy& b, float depth) {
        engine::Rigidbody& rb = Body(b);
        Steps(1);  // the trigger is found after the first step
        // The first step may already have moved the body, so depth and speed are set again to
        // measure one step from rest.
        rb.SetPosition(Vector3(0.0f, -depth, 0.0f));
        rb.SetVelocity(Vector3(0.0f));
        Steps(1);
        return rb.Velocity().y;
    }

    engine::Engine engine;
};

TEST_F(BuoyancyTest, LiftStartsBelowTheSurfaceAndGrowsWithDepth) {
    Water({});
    const float g = -engine::Physics::Gravity().y;
    struct Case {
        float depth;
        float expectedLift;  // in units of gravity
    };
    // At the surface the lift would be `factor` but it only acts below it.
    for (const Case c :
         {Case{0.0f, 0.0f}, Case{-0.2f, 0.0f}, Case{0.1f, 0.7f + 0.1f / 0.6f}, Case{0.6f, 1.7f}}) {
        // At depth 0.1 the lift is 0.7 + 0.1 / 0.6 = 0.867 of gravity, and at 0.6 it is 0.7 + 1 =
        // 1.7. A depth of -0.2 puts the ball above the water.
        game::Buoyancy* b = Floater(Vector3(0.0f, -c.depth, 0.0f), false);
        // The expected speed has no damping term, so damping is switched off.
        b->damper = 0.0f;
        EXPECT_NEAR(LiftStep(*b, c.depth), g * c.expectedLift * step, 1e-3f) << c.depth;
        GameObject::Destroy(&b->GetGameObject());
        Steps(1);
    }
}

TEST_F(BuoyancyTest, AFloatingBodySettlesWhereLiftCarriesItsWeight) {
    Water({});
    game::Buoyancy* b = Floater(Vector3(0.0f, 1.5f, 0.0f));
    // 400 steps are 8 seconds, enough for the fall from 1.5 and the bobbing after it to die down.
    Steps(400);
    // Lift factor + depth / sinking equals the mass of 1: 0.3 x 0.6 below the surface.
    EXPECT_NEAR(Body(*b).Position().y, -0.18f, 0.01f);
    // A speed near zero shows the ball is at rest, not just passing that height.
    EXPECT_NEAR(Body(*b).Velocity().y, 0.0f, 0.01f);
    EXPECT_TRUE(b->triggered);
}

TEST_F(BuoyancyTest, WaterIsATriggerTaggedOrNamedWater) {
    struct Case {
        Pool pool;
        bool floats;
    };
    const Case cases[] = {
        {{.name = "Water"}, true},
        {{.name = "Lake", .tag = "Water"}, true},
        {{.name = "Lake"}, false},
        {{.name = "Water", .trigger = false}, false},  // solid: the body lands on it
    };
    for (const Case& c : cases) {
        GameObject* water = Water(c.pool);
        game::Buoyancy* b = Floater(Vector3(0.0f, -1.0f, 0.0f), false);
        // One step to notice the water and one for the lift to act.
        Steps(2);
        EXPECT_EQ(b->triggered, c.floats) << c.pool.name << " " << c.pool.tag;
        // In the solid case the ball starts inside the box and the collision pushes it out, so its
        // speed says nothing about lift.
        if (c.pool.trigger) {
            // At depth 1 the lift before damping is 0.7 + 1 / 0.6 = 2.37 of gravity, roughly 0.46
            // of speed in one step, well over the 0.2 asked for.
            EXPECT_EQ(Body(*b).Velocity().y > 0.2f, c.floats) << c.pool.name << " " << c.pool.tag;
        }
        GameObject::Destroy(water);
        GameObject::Destroy(&b->GetGameObject());
        Steps(1);
    }
}

TEST_F(BuoyancyTest, ZeroSinkingIsReplacedOnceWithAWarning) {
    Water({});
    game::Buoyancy* b = Floater(Vector3(0.0f, -1.0f, 0.0f));
    // Depth is divided by sinking, so zero has to be replaced before the first lift is worked out.
    b->sinking = 0.0f;
    engine::LogCapture log;
    Steps(10);
    EXPECT_FLOAT_EQ(b->sinking, 0.01f);
    // Ten steps give one warning because the replaced value passes the check from then on.
    EXPECT_EQ(log.Count("<color=blue>Buoyancy physics</color> Sinking parameter cannot be 0 or "
                        "less. Changing it to a minimal value"),
              1);
    EXPECT_TRUE(std::isfinite(Body(*b).Position().y));
    EXPECT_TRUE(std::isfinite(Body(*b).Velocity().y));
}

TEST_F(BuoyancyTest, OverlappingVolumesKeepTheFirstUntilTheBodyLeavesIt) {
    // A shallow pool on the left, a deep one on the right, overlapping between x -1 and 1.
    GameObject* shallow = Water({.surface = 0.0f, .depth = 4.0f, .left = -10.0f, .right = 1.0f});
    // This volume reaches from y 2 down to -4, so a ball at y -1 is under both surfaces and x
    // alone decides which volumes hold it.
    GameObject* deep = Water({.surface = 2.0f, .depth = 6.0f, .left = -1.0f, .right = 10.0f});
    game::Buoyancy* b = Floater(Vector3(-5.0f, -1.0f, 0.0f), false);
    engine::Rigidbody& rb = Body(*b);
    // Speed is cleared before the steps so the ball stays near x, and again after them so that
    // lift gathered on the way doesn't carry into the next check.
    const auto moveTo = [&](float x) {
        rb.SetPosition(Vector3(x, -1.0f, 0.0f));
        rb.SetVelocity(Vector3(0.0f));
        Steps(3);
        rb.SetVelocity(Vector3(0.0f));
    };
    Steps(1);
    ASSERT_EQ(b->CurrentWater(), &shallow->GetTransform());
    moveTo(0.0f);  // in both
    EXPECT_EQ(b->CurrentWater(), &shallow->GetTransform());
    // The ball already entered the deep pool at x 0, so no new entry happens here: the behaviour
    // has to remember the second volume while it follows the first.
    moveTo(5.0f);  // out of the first, still in the second
    EXPECT_EQ(b->CurrentWater(), &deep->GetTransform());
    EXPECT_TRUE(b->triggered);
    moveTo(20.0f);  // out of both
    EXPECT_FALSE(b->triggered);
    EXPECT_EQ(b->CurrentWater(), nullptr);
    // moveTo left the ball at rest and without gravity, so lift still acting would show as speed
    // after this step.
    Steps(1);
    EXPECT_NEAR(rb.Velocity().y, 0.0f, 1e-4f) << "no lift outside the water";
}

TEST_F(BuoyancyTest, WaterThatGoesAwayLeavesTheBodyOutOfIt) {
    GameObject* water = Water({});
    game::Buoyancy* b = Floater(Vector3(0.0f, -1.0f, 0.0f));
    Steps(2);
    ASSERT_TRUE(b->triggered);
    // The ball does not move out of the water here; the volume vanishes around it, and that has to
    // count as leaving.
    GameObject::Destroy(water);
    Steps(2);
    EXPECT_FALSE(b->triggered);
}

TEST_F(BuoyancyTest, TheCentreOfMassIsSetAndTheLiftActsAtItsMirrorPoint) {
    Water({});
    game::Buoyancy* b = Floater(Vector3(0.0f, -1.0f, 0.0f), false);
    b->centerOfMass = Vector3(0.3f, 0.0f, 0.0f);
    Steps(1);
    engine::Rigidbody& rb = Body(*b);
    EXPECT_NEAR(rb.centerOfMass.x, 0.3f, 1e-6f);
    // A quarter turn about z carries the mirrored point (-0.3, 0, 0) to (0, -0.3, 0), straight
    // below the body's position.
    rb.SetRotation(engine::Euler(0.0f, 0.0f, 90.0f));
    const Vector3 p = b->LiftPoint();
    EXPECT_NEAR(p.x, rb.Position().x, 1e-5f);
    EXPECT_NEAR(p.y, rb.Position().y - 0.3f, 1e-5f);
}

}  // namespace
