#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace physics_test {
namespace {

// A ragdoll-like chain: box limbs of 0.2 to 1.6 kg hinged end to end about Z, kept in the X–Y
// plane, each with a spring towards its rest angle and limits around it.
struct Chain {
    std::vector<Rigidbody*> bodies;
    std::vector<HingeJoint*> hinges;
    std::vector<BoxCollider*> boxes;
};

Chain MakeChain(const Vector3& start, float spring, float damper, bool limits,
                CollisionDetectionMode mode = CollisionDetectionMode::discrete) {
    const float masses[] = {1.6f, 1.0f, 0.5f, 0.2f, 0.7f};
    const float lengths[] = {0.45f, 0.4f, 0.4f, 0.35f, 0.27f};
    Chain chain;
    Vector3 at = start;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("Limb");
        go->GetTransform().SetPosition(at + Vector3(lengths[i] * 0.5f, 0.0f, 0.0f));
        auto* box = go->AddComponent<BoxCollider>();
        box->size = Vector3(lengths[i], 0.1f, 0.2f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = masses[i];
        rb->maxAngularVelocity = 1000.0f;  // no clamp hides a solver that gains energy
        rb->solverIterations = 30;
        rb->collisionDetectionMode = mode;
        rb->constraints = RigidbodyConstraints::freeze_position_z |
                          RigidbodyConstraints::freeze_rotation_x |
                          RigidbodyConstraints::freeze_rotation_y;
        if (i > 0) {
            auto* hj = go->AddComponent<HingeJoint>();
            hj->axis = Vector3(0.0f, 0.0f, 1.0f);
            hj->anchor = Vector3(-lengths[i] * 0.5f, 0.0f, 0.0f);
            hj->connectedBody.Reset(chain.bodies.back());
            hj->useSpring = true;
            hj->spring = {spring * masses[i], damper * masses[i], 0.0f};
            hj->useLimits = limits;
            hj->limits.min = i % 2 ? -30.0f : -5.0f;
            hj->limits.max = i % 2 ? 5.0f : 40.0f;
            chain.hinges.push_back(hj);
        }
        chain.bodies.push_back(rb);
        chain.boxes.push_back(box);
        at.x += lengths[i];
    }
    return chain;
}

// How far a hinge is outside its limits, in degrees.
float LimitExcess(const HingeJoint& hj) {
    const float a = hj.Angle();
    return std::max({0.0f, hj.limits.min - a, a - hj.limits.max});
}

float LowestCorner(const BoxCollider& box) {
    const Transform& t = box.GetTransform();
    float lowest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1 ? 0.5f : -0.5f) * box.size.x,
                             (i & 2 ? 0.5f : -0.5f) * box.size.y,
                             (i & 4 ? 0.5f : -0.5f) * box.size.z);
        lowest = std::min(lowest, t.TransformPoint(box.center + corner).y);
    }
    return lowest;
}

TEST(PhysicsHingeSpring, StableForEverySpringAndDamper) {
    // Weak springs on heavy limbs (step × spring + damper far below the limb's inertia) once
    // made the drive feed its own impulse back and blow the chain apart. A passive spring never
    // adds energy: the chain, hanging from the world, never moves faster than its fall pays for.
    struct Case {
        float spring, damper;
    };
    const Case cases[] = {{1.5f, 0.05f}, {0.0f, 0.05f},    {1.5f, 0.0f}, {0.0f, 0.0f},
                          {25.0f, 0.3f}, {3000.0f, 20.0f}, {1e6f, 0.0f}, {0.0f, 1e4f}};
    for (const Case& c : cases) {
        TestWorld w;
        Chain chain = MakeChain(Vector3(0.0f), c.spring, c.damper, false);
        auto* pin = chain.bodies[0]->GetGameObject().AddComponent<HingeJoint>();
        pin->axis = Vector3(0.0f, 0.0f, 1.0f);
        pin->anchor = Vector3(-0.225f, 0.0f, 0.0f);
        // Kinetic energy of the centres' motion less the work gravity has done.
        float gain = 0.0f;
        for (int i = 0; i < 250; ++i) {
            w.Steps(1);
            float energy = 0.0f;
            for (Rigidbody* rb : chain.bodies) {
                const float v = glm::length(rb->Velocity());
                energy += 0.5f * rb->mass * v * v + rb->mass * 9.81f * rb->Position().y;
            }
            gain = std::max(gain, std::isfinite(energy) ? energy : 1e9f);
        }
        EXPECT_LT(gain, 0.5f) << "spring " << c.spring << ", damper " << c.damper;
    }
}

TEST(PhysicsHingeImpact, ChainDroppedHardKeepsLimitsAndStaysOutOfTheGround) {
    // Dropped flat from 30 units the chain lands at about 24 units per second: a discrete body
    // travels half a unit in the step it lands.
    TestWorld w;
    w.Ground();
    Chain chain = MakeChain(Vector3(0.0f, 30.0f, 0.0f), 25.0f, 0.3f, true,
                            CollisionDetectionMode::continuous);
    float excess = 0.0f;
    float lowest = std::numeric_limits<float>::infinity();
    float fastest = 0.0f;
    for (int i = 0; i < 250; ++i) {
        w.Steps(1);
        for (const HingeJoint* hj : chain.hinges)
            excess = std::max(excess, LimitExcess(*hj));
        for (const BoxCollider* box : chain.boxes)
            lowest = std::min(lowest, LowestCorner(*box));
        fastest = std::max(fastest, glm::length(chain.bodies[0]->Velocity()));
    }
    EXPECT_GT(fastest, 20.0f);  // it did land hard
    EXPECT_LT(excess, 3.0f);
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(chain.bodies[0]->Position().y, 0.2f);  // and rests on the ground
}

TEST(PhysicsHingeImpact, BoxLandingFlatAndFastLandsOnItsWholeFace) {
    // A foot-sized box lands flat at 8 units per second while sliding. The step it lands in
    // meets the ground along its whole underside, so it lands and stays flat instead of being
    // tipped by friction about the first corner that touched.
    TestWorld w;
    w.Ground();
    Rigidbody* box = w.Box(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.27f, 0.07f, 0.2f), 0.7f);
    box->collisionDetectionMode = CollisionDetectionMode::continuous;
    box->constraints = RigidbodyConstraints::freeze_position_z |
                       RigidbodyConstraints::freeze_rotation_x |
                       RigidbodyConstraints::freeze_rotation_y;
    w.Steps(1);
    box->SetVelocity(Vector3(4.0f, -8.0f, 0.0f));
    float tilt = 0.0f;
    for (int i = 0; i < 20; ++i) {
        w.Steps(1);
        tilt = std::max(tilt, std::abs(glm::degrees(glm::eulerAngles(box->Rotation()).z)));
    }
    EXPECT_LT(tilt, 3.0f);
}

TEST(PhysicsHingeImpact, ClonedHingeKeepsAnInfiniteBreakForce) {
    TestWorld w;
    Chain chain = MakeChain(Vector3(0.0f), 25.0f, 0.3f, true);
    HingeJoint* original = chain.hinges[1];
    original->breakTorque = 300.0f;
    ASSERT_TRUE(std::isinf(original->breakForce));
    GameObject* copy = Instantiate(original->GetGameObject());
    ASSERT_NE(copy, nullptr);
    auto* hj = copy->GetComponent<HingeJoint>();
    ASSERT_NE(hj, nullptr);
    EXPECT_TRUE(std::isinf(hj->breakForce) && hj->breakForce > 0.0f);
    EXPECT_EQ(hj->breakTorque, 300.0f);
    EXPECT_EQ(hj->limits.max, original->limits.max);
    EXPECT_EQ(hj->connectedBody.Get(), original->connectedBody.Get());
    // The copy is a working joint: it holds under gravity and never breaks.
    w.Steps(50);
    EXPECT_TRUE(Ref<HingeJoint>(hj).IsLiving());
    EXPECT_FALSE(hj->IsBroken());
}

}  // namespace
}  // namespace physics_test
