#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace physics_test {
namespace {

constexpr float slope = 20.0f * 3.14159265f / 180.0f;

// A side-view two-wheeled vehicle: a 40 kg chassis moving in the X–Y plane, wheels rolling about
// world Z (the wheel objects are turned so their forward, local Z, points along +X).
struct Vehicle {
    Rigidbody* body;
    WheelCollider* rear;
    WheelCollider* front;
};

Vehicle MakeVehicle(const Vector3& at, const Quaternion& rotation) {
    GameObject* chassis = GameObject::Create("Chassis");
    chassis->GetTransform().SetPositionAndRotation(at, rotation);
    chassis->AddComponent<BoxCollider>()->size = Vector3(1.6f, 0.3f, 0.5f);
    auto* rb = chassis->AddComponent<Rigidbody>();
    rb->mass = 40.0f;
    rb->constraints = RigidbodyConstraints::freeze_position_z |
                      RigidbodyConstraints::freeze_rotation_x |
                      RigidbodyConstraints::freeze_rotation_y;
    const auto wheel = [&](float x, const char* name) {
        GameObject* go = GameObject::Create(name, &chassis->GetTransform());
        go->GetTransform().SetLocalPosition(Vector3(x, -0.2f, 0.0f));
        go->GetTransform().SetLocalRotation(glm::angleAxis(3.14159265f / 2, Vector3(0, 1, 0)));
        auto* wc = go->AddComponent<WheelCollider>();
        wc->radius = 0.3f;
        wc->suspensionDistance = 0.2f;
        wc->suspensionSpring = {4000.0f, 300.0f, 0.5f};
        wc->forwardFriction.stiffness = 1.5f;
        return wc;
    };
    return {rb, wheel(-0.6f, "Rear"), wheel(0.6f, "Front")};
}

GameObject* Slope() {
    GameObject* go = GameObject::Create("Slope");
    go->GetTransform().SetRotation(glm::angleAxis(slope, Vector3(0, 0, 1)));
    go->GetTransform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    go->AddComponent<BoxCollider>()->size = Vector3(200.0f, 1.0f, 4.0f);
    return go;
}

// Distance travelled up the slope.
float UpSlope(const Rigidbody& rb) {
    return glm::dot(rb.Position(), Vector3(std::cos(slope), std::sin(slope), 0.0f));
}

TEST(PhysicsWheels, VehicleClimbsASlopeUnderTorqueAndStandsOnItsBrakes) {
    TestWorld w;
    Slope();
    const Quaternion along = glm::angleAxis(slope, Vector3(0, 0, 1));
    Vehicle v = MakeVehicle(along * Vector3(0.0f, 1.0f, 0.0f), along);
    for (WheelCollider* wc : {v.rear, v.front})
        wc->brakeTorque = 200.0f;
    w.Steps(50);  // settle on the suspension, braked
    ASSERT_TRUE(v.rear->IsGrounded());
    ASSERT_TRUE(v.front->IsGrounded());
    const float start = UpSlope(*v.body);

    // Torque, brakes off: it goes up.
    for (WheelCollider* wc : {v.rear, v.front}) {
        wc->motorTorque = 40.0f;
        wc->brakeTorque = 0.0f;
    }
    w.Steps(100);
    const float climbed = UpSlope(*v.body) - start;
    EXPECT_GT(climbed, 1.0f);
    EXPECT_GT(glm::dot(v.body->Velocity(), Vector3(std::cos(slope), std::sin(slope), 0.0f)), 0.5f);
    EXPECT_GT(v.rear->Rpm(), 0.0f);

    // No torque, brakes on: it comes to a stop and stays.
    for (WheelCollider* wc : {v.rear, v.front}) {
        wc->motorTorque = 0.0f;
        wc->brakeTorque = 200.0f;
    }
    w.Steps(50);
    const float held = UpSlope(*v.body);
    w.Steps(100);
    EXPECT_NEAR(UpSlope(*v.body), held, 0.05f);
    EXPECT_LT(glm::length(v.body->Velocity()), 0.05f);
    EXPECT_TRUE(v.rear->IsGrounded() && v.front->IsGrounded());

    // Brakes off: it rolls back down.
    for (WheelCollider* wc : {v.rear, v.front})
        wc->brakeTorque = 0.0f;
    w.Steps(50);
    EXPECT_LT(UpSlope(*v.body), held - 0.3f);
}

TEST(PhysicsWheels, WheelPosesFollowTheSuspension) {
    TestWorld w;
    Vehicle v = MakeVehicle(Vector3(0.0f, 3.0f, 0.0f), IdentityRotation());
    w.Ground();
    w.Steps(1);
    Vector3 position;
    Quaternion rotation;
    // In the air: the wheel hangs at full travel below its mount.
    v.rear->GetWorldPose(position, rotation);
    const Vector3 mount = v.rear->GetTransform().Position();
    EXPECT_NEAR(mount.y - position.y, 0.2f, 1e-3f);
    EXPECT_FALSE(v.rear->IsGrounded());

    w.Steps(100);
    ASSERT_TRUE(v.rear->IsGrounded());
    v.rear->GetWorldPose(position, rotation);
    // On the ground: the wheel touches it, and the spring is compressed past its rest point.
    EXPECT_NEAR(position.y, 0.3f, 0.02f);
    const float drop = v.rear->GetTransform().Position().y - position.y;
    EXPECT_LT(drop, 0.1f);
    EXPECT_GT(drop, 0.0f);

    // Rolling forward turns the wheel about its axle.
    for (WheelCollider* wc : {v.rear, v.front})
        wc->motorTorque = 60.0f;
    const Quaternion before = rotation;
    w.Steps(10);
    v.rear->GetWorldPose(position, rotation);
    EXPECT_GT(v.body->Velocity().x, 0.1f);
    EXPECT_LT(std::abs(glm::dot(before, rotation)), 0.9999f);
}

TEST(PhysicsWheels, DestroyingAWheelLeavesTheBodySound) {
    TestWorld w;
    w.Ground();
    Vehicle v = MakeVehicle(Vector3(0.0f, 0.6f, 0.0f), IdentityRotation());
    w.Steps(50);
    const float mass = v.body->mass;
    Object::Destroy(v.front);
    w.Steps(100);
    // The chassis drops on its front end, but stays a whole, finite, resting body.
    EXPECT_EQ(v.body->mass, mass);
    const Vector3 p = v.body->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(glm::length(v.body->Velocity()), 0.2f);
    EXPECT_TRUE(v.rear->IsGrounded());
}

}  // namespace
}  // namespace physics_test
