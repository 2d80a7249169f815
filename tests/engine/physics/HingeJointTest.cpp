#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace physics_test {
namespace {

constexpr float degrees = 180.0f / 3.14159265f;

// The turn of a rotation about Z, in degrees.
float ZAngle(const Quaternion& q) {
    const Vector3 x = q * Vector3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x) * degrees;
}

// A horizontal limb from x = 0 to x = length, hinged to the world (or to parent) at x = 0 about Z.
struct Limb {
    Rigidbody* body;
    HingeJoint* hinge;
};
Limb MakeLimb(TestWorld&, const Vector3& start, float length, float mass, Rigidbody* parent) {
    Rigidbody* rb = nullptr;
    {
        GameObject* go = GameObject::Create("Limb");
        go->GetTransform().SetPosition(start + Vector3(length * 0.5f, 0.0f, 0.0f));
        go->AddComponent<BoxCollider>()->size = Vector3(length, 0.1f, 0.1f);
        rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->constraints = RigidbodyConstraints::freeze_position_z |
                          RigidbodyConstraints::freeze_rotation_x |
                          RigidbodyConstraints::freeze_rotation_y;
    }
    auto* hj = rb->GetGameObject().AddComponent<HingeJoint>();
    hj->axis = Vector3(0.0f, 0.0f, 1.0f);
    hj->anchor = Vector3(-length * 0.5f, 0.0f, 0.0f);
    hj->connectedBody.Reset(parent);
    return {rb, hj};
}

class BreakLog : public Behaviour {
public:
    int breaks = 0;
    float force = 0.0f;
    void OnJointBreak(float f) override {
        ++breaks;
        force = f;
    }
};

TEST(PhysicsHinge, AngleIsTheRightHandedTurnOfTheBodyAboutTheAxis) {
    TestWorld w;
    Limb limb = MakeLimb(w, Vector3(0.0f), 1.0f, 1.0f, nullptr);
    limb.hinge->useSpring = true;
    limb.hinge->spring = {400.0f, 20.0f, 30.0f};
    limb.body->useGravity = false;
    w.Steps(100);
    EXPECT_NEAR(limb.hinge->Angle(), 30.0f, 0.5f);
    EXPECT_NEAR(ZAngle(limb.body->GetTransform().Rotation()), 30.0f, 0.5f);
    // The free end swung up and the anchored end stayed at the hinge.
    const Vector3 tip = limb.body->GetTransform().TransformPoint(Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(tip.y, std::sin(30.0f / degrees), 0.01f);
    const Vector3 root = limb.body->GetTransform().TransformPoint(Vector3(-0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::length(root), 0.0f, 0.01f);
}

TEST(PhysicsHinge, SpringIsAStiffnessPerRadian) {
    // Static sag of a horizontal 1 kg limb whose centre is 0.5 from the hinge: k θ = m g L cos θ.
    TestWorld w;
    Limb limb = MakeLimb(w, Vector3(0.0f), 1.0f, 1.0f, nullptr);
    limb.hinge->useSpring = true;
    limb.hinge->spring = {50.0f, 5.0f, 0.0f};
    w.Steps(150);
    const float sag = -limb.hinge->Angle() / degrees;
    EXPECT_NEAR(50.0f * sag, 9.81f * 0.5f * std::cos(sag), 0.3f);
}

TEST(PhysicsHinge, StiffSpringsHoldAChainOfLightLimbsAtTheirTargets) {
    // Limbs of 0.2 to 1.6 kg, as a ragdoll's, each holding a pose against gravity.
    TestWorld w;
    const float masses[] = {1.6f, 1.0f, 0.5f, 0.2f};
    const float targets[] = {20.0f, -35.0f, 15.0f, 40.0f};
    std::vector<Limb> chain;
    Rigidbody* parent = nullptr;
    Vector3 at(0.0f);
    for (int i = 0; i < 4; ++i) {
        chain.push_back(MakeLimb(w, at, 0.4f, masses[i], parent));
        chain.back().hinge->useSpring = true;
        chain.back().hinge->spring = {3000.0f, 20.0f, targets[i]};
        parent = chain.back().body;
        at.x += 0.4f;
    }
    w.Steps(100);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(chain[i].hinge->Angle(), targets[i], 1.0f) << "limb " << i;
        EXPECT_LT(std::abs(chain[i].hinge->Velocity()), 2.0f) << "limb " << i << " still moving";
    }
}

TEST(PhysicsHinge, LimitsHoldUnderLoad) {
    TestWorld w;
    Limb limb = MakeLimb(w, Vector3(0.0f), 1.0f, 1.6f, nullptr);
    limb.hinge->useLimits = true;
    limb.hinge->limits.min = -10.0f;
    limb.hinge->limits.max = 10.0f;
    // A heavy weight hangs off the tip.
    Rigidbody* weight = w.Ball(Vector3(1.0f, 0.0f, 0.0f), 0.1f, 5.0f, "Weight");
    auto* link = weight->GetGameObject().AddComponent<HingeJoint>();
    link->axis = Vector3(0.0f, 0.0f, 1.0f);
    link->connectedBody.Reset(limb.body);
    float lowest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        w.Steps(1);
        lowest = std::min(lowest, limb.hinge->Angle());
    }
    EXPECT_GT(lowest, -12.0f);
    EXPECT_NEAR(limb.hinge->Angle(), -10.0f, 2.0f);
}

TEST(PhysicsHinge, MotorReachesItsTargetVelocity) {
    TestWorld w;
    Limb limb = MakeLimb(w, Vector3(0.0f), 1.0f, 1.0f, nullptr);
    limb.body->useGravity = false;
    limb.body->maxAngularVelocity = 50.0f;
    limb.hinge->useMotor = true;
    limb.hinge->motor = {90.0f, 100.0f, false};
    w.Steps(50);
    EXPECT_NEAR(limb.hinge->Velocity(), 90.0f, 2.0f);
}

TEST(PhysicsHinge, BreakForceBreaksTheJointOnceAndDestroysIt) {
    TestWorld w;
    // 10 kg hanging from the hinge pulls with about 98 N.
    Limb weak = MakeLimb(w, Vector3(0.0f), 0.4f, 10.0f, nullptr);
    weak.hinge->breakForce = 50.0f;
    auto* log = weak.body->GetGameObject().AddComponent<BreakLog>();
    Limb strong = MakeLimb(w, Vector3(0.0f, 0.0f, 5.0f), 0.4f, 10.0f, nullptr);
    strong.hinge->breakForce = 500.0f;
    auto* strongLog = strong.body->GetGameObject().AddComponent<BreakLog>();
    Ref<HingeJoint> weakRef(weak.hinge);
    w.Steps(20);
    EXPECT_EQ(log->breaks, 1);
    EXPECT_GT(log->force, 50.0f);
    EXPECT_FALSE(weakRef.IsLiving());
    EXPECT_LT(weak.body->Position().y, -0.5f);  // it fell
    EXPECT_EQ(strongLog->breaks, 0);
    EXPECT_GT(strong.body->Position().y, -0.3f);
    EXPECT_GT(glm::length(strong.hinge->CurrentForce()), 60.0f);
}

TEST(PhysicsHinge, JointsAddedAndDestroyedAtRunTimeAndGoWithTheirBodies) {
    TestWorld w;
    Limb a = MakeLimb(w, Vector3(0.0f), 0.5f, 1.0f, nullptr);
    Limb b = MakeLimb(w, Vector3(0.5f, 0.0f, 0.0f), 0.5f, 1.0f, a.body);
    auto* second =
        b.body->GetGameObject().AddComponent<HingeJoint>();  // a second hinge to the world
    second->axis = Vector3(0.0f, 0.0f, 1.0f);
    second->anchor = Vector3(0.25f, 0.0f, 0.0f);
    w.Steps(20);
    EXPECT_NEAR(b.body->Position().y, 0.0f, 0.1f);  // held at both ends
    Object::Destroy(second);
    Object::Destroy(&a.body->GetGameObject());
    w.Steps(30);
    // b's hinge lost its connected body: b falls freely, and the world keeps stepping.
    EXPECT_LT(b.body->Position().y, -0.5f);
}

}  // namespace
}  // namespace physics_test
