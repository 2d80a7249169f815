// Five seconds (250 steps) of a ragdoll-sized scene: a 14-limb hinge chain with springs and
// limits, a two-wheeled vehicle driving along the ground and 50 boxes dropped in a heap, built and
// stepped through the engine's physics components, against the same world built with raw Bullet
// calls (the same hinge and spring rows, Bullet's own raycast vehicle for the wheels). Prints
// "physics ratio <engine over raw Bullet>", from each side's fastest of five runs.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/ImplicitDrive.h"

namespace {

using engine::Vector3;

// Times two builds of one scene against each other, one made of engine components and one of
// Bullet objects. The constants, LimbMass and BoxPosition feed both builds, so a change there
// moves both; numbers written inside BuildEngineWorld or RawWorld have to be changed on both sides
// by hand, or the ratio compares different scenes. Each timed iteration creates a new world, takes
// all the steps and destroys the world again, so set-up and teardown count in the result along
// with the stepping.
constexpr int steps = 250;
constexpr float dt = 0.02f;
constexpr int limbCount = 14;
constexpr float limbLength = 0.3f;
constexpr float limbThickness = 0.08f;
constexpr float springK = 800.0f;
constexpr float springC = 10.0f;
constexpr float limitDegrees = 60.0f;
constexpr int boxRows = 5;
constexpr int boxColumns = 10;
const Vector3 chainStart(-6.0f, 4.0f, 0.0f);
const Vector3 chassisStart(-12.0f, 0.8f, 0.0f);
const Vector3 chassisSize(1.6f, 0.3f, 0.5f);
constexpr float chassisMass = 40.0f;
constexpr float wheelRadius = 0.3f;
constexpr float wheelX = 0.6f;
constexpr float wheelY = -0.2f;
constexpr float suspension = 0.2f;
constexpr float motorTorque = 30.0f;

// Masses fall in a straight line from the fixed end of the chain to the free end: limb 0 weighs
// 1.6 and limb 13 weighs 1.6 - 1.4 * 13 / 13 = 0.2. The division needs limbCount to be above 1.
float LimbMass(int i) {
    return 1.6f - 1.4f * static_cast<float>(i) / (limbCount - 1);
}
// Boxes are 1 unit wide and placed 1.1 apart, so they start with gaps of 0.1 and fall into
// contact. Row 0, column 0 is centred at (2.0, 0.6), its underside 0.1 above the ground; row 4,
// column 9 is at (11.9, 5.0).
Vector3 BoxPosition(int row, int column) {
    return Vector3(2.0f + 1.1f * static_cast<float>(column), 0.6f + 1.1f * static_cast<float>(row),
                   0.0f);
}

// ---------------------------------------------------------------------------------------------
// Through the engine

void BuildEngineWorld() {
    using namespace engine;
    // RawWorld sets the same count of 8 in its solver info; the two must stay equal for the solver
    // work to compare.
    Physics::SetDefaultSolverIterations(8);
    GameObject* ground = GameObject::Create("Ground");
    // The ground is 1 unit thick and centred at -0.5, which puts its top face at y = 0.
    ground->GetTransform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>()->size = Vector3(400.0f, 1.0f, 10.0f);

    // Keeps the limbs and the chassis moving in the XY plane and turning about Z only. The raw
    // side does this with its linear and angular factors. The boxes are left free on both sides.
    const auto planar = RigidbodyConstraints::freeze_position_z |
                        RigidbodyConstraints::freeze_rotation_x |
                        RigidbodyConstraints::freeze_rotation_y;
    Rigidbody* previous = nullptr;
    for (int i = 0; i < limbCount; ++i) {
        GameObject* go = GameObject::Create("Limb");
        // The half limb added puts the left end of limb 0 exactly at chainStart: its centre is at
        // -6 + 0.15 = -5.85, and limb 13 is centred at -1.95.
        go->GetTransform().SetPosition(chainStart +
                                       Vector3(limbLength * (static_cast<float>(i) + 0.5f), 0, 0));
        go->AddComponent<BoxCollider>()->size = Vector3(limbLength, limbThickness, limbThickness);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = LimbMass(i);
        rb->constraints = planar;
        auto* hj = go->AddComponent<HingeJoint>();
        hj->axis = Vector3(0, 0, 1);
        hj->anchor = Vector3(-limbLength * 0.5f, 0, 0);
        // previous is null for the first limb, so that joint has no connected body; each later
        // limb is joined to the one built before it.
        hj->connectedBody.Reset(previous);
        hj->useSpring = true;
        hj->spring = {springK, springC, 0.0f};
        hj->useLimits = true;
        hj->limits.min = -limitDegrees;
        hj->limits.max = limitDegrees;
        previous = rb;
    }

    GameObject* chassis = GameObject::Create("Chassis");
    chassis->GetTransform().SetPosition(chassisStart);
    chassis->AddComponent<BoxCollider>()->size = chassisSize;
    auto* body = chassis->AddComponent<Rigidbody>();
    body->mass = chassisMass;
    body->constraints = planar;
    for (float x : {-wheelX, wheelX}) {
        GameObject* go = GameObject::Create("Wheel", &chassis->GetTransform());
        go->GetTransform().SetLocalPosition(Vector3(x, wheelY, 0.0f));
        // A quarter turn about Y, in radians, which brings the wheel's local Z onto the chassis's
        // X, the axis the two wheels are spaced along.
        go->GetTransform().SetLocalRotation(glm::angleAxis(1.5707963f, Vector3(0, 1, 0)));
        auto* wc = go->AddComponent<WheelCollider>();
        wc->radius = wheelRadius;
        wc->suspensionDistance = suspension;
        wc->suspensionSpring = {4000.0f, 300.0f, 0.5f};
        wc->motorTorque = motorTorque;
    }

    for (int row = 0; row < boxRows; ++row) {
        for (int column = 0; column < boxColumns; ++column) {
            GameObject* go = GameObject::Create("Box");
            go->GetTransform().SetPosition(BoxPosition(row, column));
            go->AddComponent<BoxCollider>()->size = Vector3(1.0f);
            go->AddComponent<Rigidbody>()->mass = 2.0f;
        }
    }
}

void BM_Engine(benchmark::State& state) {
    for (auto _ : state) {
        // The engine comes first because BuildEngineWorld and PhysicsWorld::Get() are not handed
        // one. It is destroyed at the end of the iteration, so no bodies carry over to the next.
        engine::Engine e;
        BuildEngineWorld();
        engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
        for (int i = 0; i < steps; ++i)
            world.FixedStep(dt);
        benchmark::DoNotOptimize(world.StepCount());
    }
}

// ---------------------------------------------------------------------------------------------
// Raw Bullet

struct RawWorld {
    // Member order matters here. The world is given pointers to the four members above it, so they
    // must be built before it and destroyed after it. Further down, constraints refer to bodies
    // and bodies to shapes, and destruction in reverse order takes the users away first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    btDefaultVehicleRaycaster raycaster{&world};
    std::unique_ptr<btRaycastVehicle> vehicle;

    // Creates a box body, adds it to the world and returns a pointer that RawWorld still owns.
    // size is the full extent, while Bullet takes half extents. The pointer stays valid as the
    // vector grows, since the vector holds owning pointers and not the bodies.
    btRigidBody* Add(const Vector3& at, const Vector3& size, btScalar mass, bool planar) {
        const btVector3 half(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
        shapes.push_back(std::make_unique<btBoxShape>(half));
        // The engine keeps a box's margin under a fifth of its thinnest half extent.
        shapes.back()->setMargin(std::min<btScalar>(0.04, half.minAxis() * 0.2));
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a static body in Bullet, which needs zero inertia; the ground is built this
        // way.
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* rb = bodies.back().get();
        rb->setSleepingThresholds(0.05, 0.05);
        rb->setDamping(0, 0.05);
        // The engine averages two colliders' friction of 0.6; Bullet multiplies.
        rb->setFriction(0.7746);
        if (planar) {
            rb->setLinearFactor(btVector3(1, 1, 0));
            rb->setAngularFactor(btVector3(0, 0, 1));
        }
        world.addRigidBody(rb);
        return rb;
    }

    RawWorld() {
        world.getSolverInfo().m_numIterations = 8;
        // Set before any body is added, because a body takes on the world's gravity when it is
        // added.
        world.setGravity(btVector3(0, -9.81, 0));
        Add(Vector3(0.0f, -0.5f, 0.0f), Vector3(400.0f, 1.0f, 10.0f), 0, false);

        const btMatrix3x3 xToZ(0, 0, 1, 1, 0, 0, 0, 1, 0);
        btRigidBody* previous = nullptr;
        for (int i = 0; i < limbCount; ++i) {
            const Vector3 at =
                chainStart + Vector3(limbLength * (static_cast<float>(i) + 0.5f), 0, 0);
            btRigidBody* rb =
                Add(at, Vector3(limbLength, limbThickness, limbThickness), LimbMass(i), true);
            // Hinge frames about Z at the limb's left end.
            const btTransform frameA(xToZ, btVector3(-limbLength * 0.5f, 0, 0));
            // The first limb has no neighbour, so it hangs from Bullet's shared fixed body.
            btRigidBody& other = previous ? *previous : btTypedConstraint::getFixedBody();
            const btVector3 pivotWorld(at.x - limbLength * 0.5f, at.y, 0);
            // The pivot has to be given in the other body's own space. For limb 1 the pivot is at
            // x = -5.7 and limb 0 is centred at -5.85, so it becomes +0.15, limb 0's right end.
            // The fixed body sits at the origin, so there the world position serves as it is.
            const btTransform frameB(
                xToZ, previous ? previous->getWorldTransform().inverse() * pivotWorld : pivotWorld);
            auto hinge = std::make_unique<btHingeConstraint>(*rb, other, frameA, frameB, false);
            hinge->setLimit(btRadians(-limitDegrees), btRadians(limitDegrees), 0.9, 0.3, 0);
            auto spring = std::make_unique<engine::physics_detail::ImplicitDrive>(
                *rb, other, frameA, frameB, engine::physics_detail::ImplicitDrive::Mode::angular_z);
            spring->Set(springK, springC, 0, SIMD_INFINITY, dt);
            // Gives the spring 30 solver iterations of its own in place of the world's 8.
            spring->setOverrideNumSolverIterations(30);
            // The true turns off collision between the two linked bodies, whose boxes touch at the
            // joint.
            world.addConstraint(hinge.get(), true);
            world.addConstraint(spring.get(), true);
            constraints.push_back(std::move(hinge));
            constraints.push_back(std::move(spring));
            previous = rb;
        }

        btRigidBody* chassis = Add(chassisStart, chassisSize, chassisMass, true);
        // Keeps the chassis from falling asleep, which would stop the vehicle from driving.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet's vehicle multiplies suspension forces by the chassis mass, so the engine side's
        // figures are divided by it first: 4000 / 40 = 100 for stiffness and 300 / 40 = 7.5 for
        // damping.
        tuning.m_suspensionStiffness = 4000.0f / chassisMass;
        tuning.m_suspensionDamping = 300.0f / chassisMass;
        tuning.m_suspensionCompression = 300.0f / chassisMass;
        tuning.m_maxSuspensionTravelCm = suspension * 100.0f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
        // The axis indices for right, up and forward: Z, Y and X.
        vehicle->setCoordinateSystem(2, 1, 0);
        for (float x : {-wheelX, wheelX}) {
            vehicle->addWheel(btVector3(x, wheelY, 0), btVector3(0, -1, 0), btVector3(0, 0, 1),
                              suspension * 0.5f, wheelRadius, tuning, x > 0);
        }
        // Torque over radius gives the push at the rim, 30 / 0.3 = 100 for each wheel. The vehicle
        // keeps this force from step to step, so setting it once is enough.
        for (int w = 0; w < 2; ++w)
            vehicle->applyEngineForce(motorTorque / wheelRadius, w);
        world.addAction(vehicle.get());

        for (int row = 0; row < boxRows; ++row) {
            for (int column = 0; column < boxColumns; ++column) {
                Add(BoxPosition(row, column), Vector3(1.0f), 2.0f, false);
            }
        }
    }

    // Empties the world while its contents are still alive, because the members declared after the
    // world are destroyed before it. Constraints go before bodies, since each body keeps a list of
    // the constraints attached to it.
    ~RawWorld() {
        world.removeAction(vehicle.get());
        for (auto& c : constraints)
            world.removeConstraint(c.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
};

void BM_RawBullet(benchmark::State& state) {
    for (auto _ : state) {
        RawWorld raw;
        // With zero substeps allowed, Bullet takes exactly one step of the length passed in,
        // without accumulating or interpolating time, so one call here matches one FixedStep on
        // the engine side.
        for (int i = 0; i < steps; ++i)
            raw.world.stepSimulation(dt, 0, dt);
        benchmark::DoNotOptimize(raw.bodies.back()->getWorldTransform());
    }
}

}  // namespace

BENCHMARK(BM_Engine)->MinTime(0.5)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBullet)->MinTime(0.5)->Repetitions(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::RunAndPrintRatio(argc, argv, "physics", "BM_Engine", "BM_RawBullet",
                                   bench::Pick::fastest);
}
