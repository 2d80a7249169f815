/*
 * Gives physics tests a running engine and short ways to fill it with simple bodies. A test
 * creates a TestWorld, adds ground, balls or boxes, adjusts what the helpers return, and calls
 * Steps to let simulated time pass before it checks the outcome.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// A small world of its own for each test, stepped at the engine's 50 steps per second.
struct TestWorld {
    Engine engine;

    // The engine member is built before this body runs, so the setting is made with an engine in
    // place.
    TestWorld() { Physics::SetDefaultSolverIterations(8); }

    static constexpr float step = 0.02f;
    // Runs whole fixed steps through the frame loop.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(step);
    }
    long StepCount() { return PhysicsWorld::Get().StepCount(); }

    GameObject* Ground(float top = 0.0f, float halfWidth = 50.0f) {
        GameObject* go = GameObject::Create("Ground");
        // The box is 1 high, so its centre lies half a unit below the wanted surface: top = 0
        // gives a slab from -1 to 0.
        go->GetTransform().SetPosition(Vector3(0.0f, top - 0.5f, 0.0f));
        go->AddComponent<BoxCollider>()->size = Vector3(2 * halfWidth, 1.0f, 2 * halfWidth);
        return go;
    }
    Rigidbody* Ball(const Vector3& at, float radius = 0.5f, float mass = 1.0f,
                    std::string name = "Ball") {
        GameObject* go = GameObject::Create(std::move(name));
        go->GetTransform().SetPosition(at);
        go->AddComponent<SphereCollider>()->radius = radius;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    Rigidbody* Box(const Vector3& at, const Vector3& size, float mass = 1.0f,
                   std::string name = "Box") {
        GameObject* go = GameObject::Create(std::move(name));
        go->GetTransform().SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
};

}  // namespace physics_test
