/*
 * Runs small scenes in a TestWorld of their own and compares the bodies with numbers worked out by
 * hand for a step of 0.02 s. Steps advances by whole physics steps, while engine.Frame advances by
 * a frame time that may end between two steps, which tells the drawn pose from the simulated one.
 * A Rigidbody's Position is the simulated pose and its transform's Position is what is shown; code
 * may also move the transform, and the next step takes that over. Changes to fields, transforms
 * and colliders are therefore followed by a step before their effect is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/detail/WorldImpl.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace physics_test {
namespace {

// Fed in as bad input. The checks afterwards use isfinite, because NaN compares unequal even to
// itself.
const float nan = std::numeric_limits<float>::quiet_NaN();

TEST(PhysicsBody, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of (10, 0, 0) on 2 kg
    };
    // Force and impulse are divided by the 2 kg and the other two modes ignore mass; force and
    // acceleration are also scaled by the 0.02 s step. In order that gives 0.1, 0.2, 5 and 10
    // units per second.
    const Case cases[] = {{ForceMode::force, 10.0f / 2.0f * 0.02f},
                          {ForceMode::acceleration, 10.0f * 0.02f},
                          {ForceMode::impulse, 10.0f / 2.0f},
                          {ForceMode::velocity_change, 10.0f}};
    for (const Case& c : cases) {
        // A world for each case, since all the balls start at the origin and would overlap in a
        // shared one.
        TestWorld w;
        Rigidbody* rb = w.Ball(Vector3(0.0f), 0.5f, 2.0f);
        rb->useGravity = false;
        rb->AddForce(Vector3(10.0f, 0.0f, 0.0f), c.mode);
        w.Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        w.Steps(1);  // forces last one step only
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    }
}

// The push asks for 5 units per second along z and a spin of 50 about every axis. The frozen axes
// must stay at zero, x must keep its 1, and the spin about z, the one left free, must be cut from
// 50 to 3.
TEST(PhysicsBody, ConstraintsFreezeAxesAndMaxAngularVelocityClamps) {
    TestWorld w;
    Rigidbody* rb = w.Box(Vector3(0.0f), Vector3(1.0f));
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::freeze_position_z |
                      RigidbodyConstraints::freeze_rotation_x |
                      RigidbodyConstraints::freeze_rotation_y;
    rb->maxAngularVelocity = 3.0f;
    // Drag would slow the spin below the clamp during the five steps, and the last check allows
    // only 0.001.
    rb->angularDrag = 0.0f;
    w.Steps(1);
    rb->AddForce(Vector3(1.0f, 0.0f, 5.0f), ForceMode::velocity_change);
    rb->AddTorque(Vector3(50.0f, 50.0f, 50.0f), ForceMode::velocity_change);
    w.Steps(5);
    EXPECT_NEAR(rb->Velocity().z, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->Position().z, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->AngularVelocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->AngularVelocity().z, 3.0f, 1e-3f);
}

TEST(PhysicsBody, InterpolationShowsPosesBetweenSteps) {
    TestWorld w;
    Rigidbody* smooth = w.Ball(Vector3(0.0f), 0.5f, 1.0f, "Smooth");
    // Five units aside in z, so the two balls never touch.
    Rigidbody* plain = w.Ball(Vector3(0.0f, 0.0f, 5.0f), 0.5f, 1.0f, "Plain");
    for (Rigidbody* rb : {smooth, plain}) {
        rb->useGravity = false;
        rb->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    }
    smooth->interpolation = RigidbodyInterpolation::interpolate;
    w.Steps(2);
    w.engine.Frame(0.01f);  // half a step: no physics step runs
    EXPECT_NEAR(smooth->Position().x, 0.04f, 1e-5f);
    // Two steps at 1 unit per second put the simulated poses at 0.02 and 0.04. Half a step later
    // the drawn pose is halfway between them, at 0.03, so it trails the simulation; the plain ball
    // shows 0.04.
    EXPECT_NEAR(smooth->GetTransform().Position().x, 0.03f, 1e-4f);
    EXPECT_NEAR(plain->GetTransform().Position().x, 0.04f, 1e-5f);
    // The shown pose is not taken for a move by code.
    w.engine.Frame(0.01f);
    // The second half step completes a third step, from 0.04 to 0.06. Had the drawn 0.03 been
    // taken for a move, the body would have gone on from there and ended near 0.05.
    EXPECT_NEAR(smooth->Position().x, 0.06f, 1e-4f);
    EXPECT_NEAR(smooth->Velocity().x, 1.0f, 1e-4f);
}

// A spring that reads its body's transform every step, as per-step game code does.
class TransformSpring : public Behaviour {
public:
    // Has to be set before the first step, as FixedUpdate uses it without a null check.
    Rigidbody* body = nullptr;
    float worstLag = 0.0f;  // largest gap seen between the transform and the simulated pose
    // The force is worked out from the transform and not from the body, so a drawn pose seen here
    // would both show up in worstLag and change the motion.
    void FixedUpdate() override {
        const Vector3 p = GetTransform().Position();
        worstLag = std::max(worstLag, glm::length(p - body->Position()));
        body->AddForce(Vector3(-40.0f * p.x, 0.0f, 0.0f));
    }
};

// Interpolation changes only what is drawn: the steps and the per-step hooks read the simulated
// pose, so a body drawn interpolated moves exactly as one that is not, at any frame rate.
TEST(PhysicsBody, InterpolatedBodiesStepAsIfTheyWereNotInterpolated) {
    Vector3 end[2];
    // The first pass runs without interpolation and the second with it; everything else is the
    // same, so the two end positions can be compared.
    for (int smooth = 0; smooth < 2; ++smooth) {
        TestWorld w;
        Rigidbody* rb = w.Ball(Vector3(1.0f, 0.0f, 0.0f));
        rb->useGravity = false;
        if (smooth == 1) rb->interpolation = RigidbodyInterpolation::interpolate;
        auto* spring = rb->GetGameObject().AddComponent<TransformSpring>();
        spring->body = rb;
        bool drawnBetween = false;
        for (int frame = 0; frame < 90; ++frame) {
            // A frame of about 0.0167 s is shorter than the 0.02 s step, so frames and steps drift
            // against each other and many frames end between two steps. The 90 frames cover 1.5 s,
            // or about 75 steps.
            w.engine.Frame(1.0f / 60.0f);
            drawnBetween |= glm::length(rb->GetTransform().Position() - rb->Position()) > 1e-4f;
        }
        EXPECT_LT(spring->worstLag, 1e-6f) << "interpolated: " << smooth;
        // Shows that interpolation really was at work in the second pass only; without this the
        // equal end positions would prove little.
        EXPECT_EQ(drawnBetween, smooth == 1) << "the frame draws the pose between steps";
        end[smooth] = rb->Position();
    }
    EXPECT_NEAR(end[1].x, end[0].x, 1e-6f);
    // Guards against both passes agreeing merely because the spring never moved the ball from its
    // start at x = 1.
    EXPECT_NE(end[0].x, 1.0f);
}

TEST(PhysicsBody, ExplosionPushesNearBodiesMoreAndNothingBeyondItsRadius) {
    TestWorld w;
    Rigidbody* near = w.Ball(Vector3(2.0f, 0.0f, 0.0f), 0.5f, 1.0f, "Near");
    Rigidbody* far = w.Ball(Vector3(5.0f, 0.0f, 0.0f), 0.5f, 1.0f, "Far");
    // Its nearest surface point is 8.5 units from the centre, just outside the radius of 8.
    Rigidbody* outside = w.Ball(Vector3(0.0f, 0.0f, 9.0f), 0.5f, 1.0f, "Outside");
    for (Rigidbody* rb : {near, far, outside}) {
        rb->useGravity = false;
        // Every ball weighs 1 kg, so the impulse each receives can be read directly as its
        // velocity.
        rb->AddExplosionForce(10.0f, Vector3(0.0f), 8.0f, 0.0f, ForceMode::impulse);
    }
    w.Steps(1);
    // Distances to the nearest surface points: 1.5 and 4.5 of 8 → 8.125 and 4.375 N·s.
    EXPECT_NEAR(near->Velocity().x, 10.0f * (1.0f - 1.5f / 8.0f), 0.02f);
    EXPECT_NEAR(far->Velocity().x, 10.0f * (1.0f - 4.5f / 8.0f), 0.02f);
    EXPECT_NEAR(glm::length(outside->Velocity()), 0.0f, 1e-6f);
    // The upwards modifier lifts.
    Rigidbody* lifted = w.Ball(Vector3(3.0f, 0.0f, 0.0f), 0.5f, 1.0f, "Lifted");
    lifted->useGravity = false;
    lifted->AddExplosionForce(10.0f, Vector3(0.0f), 8.0f, 2.0f, ForceMode::impulse);
    w.Steps(1);
    EXPECT_GT(lifted->Velocity().y, 1.0f);
}

TEST(PhysicsBody, KinematicBodyPushesDynamicOnes) {
    TestWorld w;
    w.Ground();
    Rigidbody* pusher = w.Box(Vector3(-2.0f, 0.5f, 0.0f), Vector3(1.0f), 1.0f, "Pusher");
    pusher->isKinematic = true;
    // The facing sides start at -1.5 and -0.5, so the pusher crosses a gap of 1 unit, 25 steps,
    // before it touches the crate.
    Rigidbody* box = w.Box(Vector3(0.0f, 0.5f, 0.0f), Vector3(1.0f), 1.0f, "Crate");
    w.Steps(10);
    for (int i = 0; i < 100; ++i) {
        // The target is taken from the current position, so each move needs a step of its own.
        // 0.04 units per 0.02 s is 2 units per second, and 100 steps lead from -2 to 2.
        pusher->MovePosition(pusher->Position() + Vector3(0.04f, 0.0f, 0.0f));
        w.Steps(1);
    }
    // The pusher went 4 units; the crate was shoved ahead of it.
    EXPECT_NEAR(pusher->Position().x, 2.0f, 1e-3f);
    // The pusher's front side ends at 2.5 and the crate's centre is half a unit beyond it, so
    // about 3.0 is the least it can have reached; the rest is tolerance.
    EXPECT_GT(box->Position().x, 2.9f);
    // Moving the kinematic body's transform by code moves it too.
    pusher->GetTransform().SetPosition(Vector3(-10.0f, 0.5f, 0.0f));
    w.Steps(1);
    EXPECT_NEAR(pusher->Position().x, -10.0f, 1e-4f);
}

TEST(PhysicsBody, NonFiniteInputsAreRefusedAndTheWorldKeepsStepping) {
    TestWorld w;
    w.Ground();
    Rigidbody* a = w.Ball(Vector3(0.0f, 0.5f, 0.0f), 0.5f, 1.0f, "A");
    Rigidbody* b = w.Ball(Vector3(1.0f, 0.5f, 0.0f), 0.5f, 1.0f, "B");
    w.Steps(5);
    // Captured from here on, so the counts below cover only the bad calls and not the setup.
    LogCapture log;
    a->SetVelocity(Vector3(nan, 0.0f, 0.0f));
    a->AddForce(Vector3(0.0f, nan, 0.0f));
    a->AddTorque(Vector3(std::numeric_limits<float>::infinity()));
    // The force itself is fine here; a bad point of application is enough for the call to be
    // refused.
    a->AddForceAtPosition(Vector3(1.0f), Vector3(nan));
    EXPECT_EQ(log.CountLevel(LogLevel::error), 4);
    EXPECT_TRUE(log.Contains("Rigidbody 'A': a non-finite velocity was refused"));
    // A transform moved to nowhere by code is put back at the next step.
    a->GetTransform().SetPosition(Vector3(nan));
    const long before = w.StepCount();
    w.Steps(20);
    // One error more than the four refused calls, although 20 steps ran: the pose is put back at
    // the first of them, so there is nothing left to report afterwards.
    EXPECT_EQ(log.CountLevel(LogLevel::error), 5);
    EXPECT_TRUE(log.Contains("'A' was moved to a non-finite pose; its body stays where it was"));
    EXPECT_EQ(w.StepCount(), before + 20);
    for (Rigidbody* rb : {a, b}) {
        EXPECT_TRUE(std::isfinite(rb->Position().x) && std::isfinite(rb->Velocity().x));
        // Both balls still rest at the height of their radius, so neither the refused calls nor
        // the bad pose disturbed them.
        EXPECT_NEAR(rb->Position().y, 0.5f, 0.02f);
    }
    // The transform was restored as well, not only the body behind it.
    EXPECT_NEAR(a->GetTransform().Position().x, 0.0f, 1e-3f);
}

// A contact couples two bodies in the solver, so a NaN in A could reach B through the stack. Both
// must be finite afterwards and still stand one on the other.
TEST(PhysicsBody, ABodyThatTurnsNonFiniteIsStoppedWithoutSpreadingIt) {
    TestWorld w;
    w.Ground();
    Rigidbody* a = w.Box(Vector3(0.0f, 0.5f, 0.0f), Vector3(1.0f), 1.0f, "A");
    Rigidbody* b = w.Box(Vector3(0.0f, 1.5f, 0.0f), Vector3(1.0f), 1.0f, "B");  // resting on A
    w.Steps(20);
    // What a solver blow-up leaves behind, written past the input checks.
    for (auto* body : PhysicsWorld::Get().Impl().dynamicBodies) {
        if (body->rigidbody == a) body->rb->setLinearVelocity(btVector3(nan, nan, nan));
    }
    LogCapture log;
    w.Steps(20);
    EXPECT_TRUE(log.Contains("Rigidbody 'A' reached a non-finite state and was stopped"));
    for (Rigidbody* rb : {a, b}) {
        EXPECT_TRUE(std::isfinite(rb->Position().y) && std::isfinite(rb->Velocity().y));
    }
    // Being stopped must not move A: it stays at half its height, with B one unit above it.
    EXPECT_NEAR(a->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b->Position().y, 1.5f, 0.05f);
}

TEST(PhysicsBody, BodiesAddedAtRunTimeTakeTheirObjectsCollidersAndGiveThemBack) {
    TestWorld w;
    w.Ground();
    // A static prop with a child collider, later torn loose with a body of its own.
    GameObject* prop = GameObject::Create("Prop");
    prop->GetTransform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
    GameObject* part = GameObject::Create("Part", &prop->GetTransform());
    part->GetTransform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    // Half of this height, 0.5, is where the part's centre should come to rest above the ground.
    part->AddComponent<CapsuleCollider>()->height = 1.0f;
    w.Steps(5);
    EXPECT_NEAR(part->GetTransform().Position().y, 3.0f, 1e-4f);  // static: it hangs in the air
    // The body goes on the parent, which has no collider itself, so what it falls and lands with
    // can only be the child's capsule.
    auto* rb = prop->AddComponent<Rigidbody>();
    w.Steps(100);
    // The body carries the child's capsule: it fell and rests on it.
    EXPECT_NEAR(part->GetTransform().Position().y, 0.5f, 0.05f);
    // The centre of mass lies at the child, 1 unit along x, and not at the prop's own origin.
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 1.0f, 0.05f);
    Object::Destroy(rb);
    w.Steps(2);
    // Static again, where it came to rest.
    EXPECT_NEAR(part->GetTransform().Position().y, 0.5f, 0.05f);
    RaycastHit hit;
    // The ray goes straight down at x = 1, where the part lies. Hitting Part with no rigidbody
    // shows that the collider outlived the destroyed body and belongs to none now.
    EXPECT_TRUE(Physics::Raycast(Vector3(1.0f, 5.0f, 0.0f), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Part");
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST(PhysicsBody, APartTornOffABodyBecomesABodyOfItsOwn) {
    TestWorld w;
    w.Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    cart->AddComponent<BoxCollider>()->size = Vector3(2.0f, 0.5f, 1.0f);
    auto* body = cart->AddComponent<Rigidbody>();
    body->mass = 10.0f;
    GameObject* wheel = GameObject::Create("WheelCollision", &cart->GetTransform());
    // The sphere's lowest point is 0.75 below the cart's centre, while the box reaches down only
    // 0.25, so the cart cannot lie flat while the wheel belongs to it.
    wheel->GetTransform().SetLocalPosition(Vector3(1.0f, -0.5f, 0.0f));
    wheel->AddComponent<SphereCollider>()->radius = 0.25f;
    w.Steps(60);
    const float restingHeight = cart->GetTransform().Position().y;
    // Lying flat, the cart would be at 0.25.
    EXPECT_GT(restingHeight, 0.4f);  // one end is propped up on the wheel's sphere

    // Torn off: unparented with its world pose and given a body, in the same frame.
    wheel->GetTransform().SetParent(nullptr, true);
    // The sphere has to move over from the cart's body to this one; if it stayed in both, the cart
    // would remain propped up and the last check would fail.
    auto* loose = wheel->AddComponent<Rigidbody>();
    loose->mass = 2.0f;
    // Leaves travel in the x-y plane and spin about z, which is all that rolling along x needs.
    loose->constraints = RigidbodyConstraints::freeze_position_z |
                         RigidbodyConstraints::freeze_rotation_x |
                         RigidbodyConstraints::freeze_rotation_y;
    loose->interpolation = RigidbodyInterpolation::interpolate;
    // 60 steps are 1.2 s, so this speed would cover 3.6 units from a start near x = 1. Asking only
    // for x above 2 leaves room for what is lost in getting the ball to roll.
    loose->SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
    w.Steps(60);
    EXPECT_GT(wheel->GetTransform().Position().x, 2.0f);  // rolled away on its own
    EXPECT_NEAR(wheel->GetTransform().Position().y, 0.25f, 0.03f);
    EXPECT_EQ(body->mass, 10.0f);
    EXPECT_NEAR(cart->GetTransform().Position().y, 0.25f, 0.03f);  // flat: it lost its prop
}

TEST(PhysicsBody, ColliderSizeChangedAtRunTimeIsUsed) {
    TestWorld w;
    GameObject* barrier = GameObject::Create("Barrier");
    auto* box = barrier->AddComponent<BoxCollider>();
    box->size = Vector3(1.0f);
    w.Steps(1);
    // The cube reaches up to y = 0.5, so a ray at 1.5 passes over it.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 1.5f, -5.0f), Vector3(0, 0, 1)));
    // Now it reaches up to y = 2 and stands in the ray's way. Only the field is written; the step
    // that follows has to notice the change.
    box->size = Vector3(1.0f, 4.0f, 1.0f);
    w.Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 1.5f, -5.0f), Vector3(0, 0, 1), hit));
    // From z = -5 to the front side at z = -0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The nearest point of the grown barrier.
    const Vector3 p = box->ClosestPoint(Vector3(3.0f, 1.0f, 0.0f));
    // x is pulled back from 3 to the side at 0.5, while y = 1 already lies within the box's -2 to
    // 2 and is kept.
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 1e-3f);
}

TEST(PhysicsBody, ChildCollidersMovedInsideTheirBodyAreFollowed) {
    TestWorld w;
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform().SetPosition(Vector3(1000.0f, 0.0f, 0.0f));  // far out: no rounding
    cart->AddComponent<BoxCollider>();
    GameObject* flap = GameObject::Create("Flap", &cart->GetTransform());
    flap->GetTransform().SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    flap->AddComponent<BoxCollider>();
    auto* rb = cart->AddComponent<Rigidbody>();
    // Kinematic, so the cart does not fall and the rays can use fixed heights.
    rb->isKinematic = true;
    w.Steps(3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1000.0f, 2.0f, -5.0f), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Flap");
    // Only the child moves and the body stays put, so the change has to be found by looking at the
    // child's place within the body.
    flap->GetTransform().SetLocalPosition(Vector3(0.0f, 4.0f, 0.0f));
    w.Steps(1);
    // The old place must be empty, which shows that the shape was moved and not added a second
    // time.
    EXPECT_FALSE(Physics::Raycast(Vector3(1000.0f, 2.0f, -5.0f), Vector3(0, 0, 1)));
    ASSERT_TRUE(Physics::Raycast(Vector3(1000.0f, 4.0f, -5.0f), Vector3(0, 0, 1), hit));
    // A hit on a child's collider names the body on the parent.
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST(PhysicsBody, MeshCollidersMakeStaticSurfacesAndHulls) {
    TestWorld w;
    GameObject* floor = GameObject::Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // A square of 10 by 10 units at y = 0, made of two triangles. Both are wound so that their
    // normals point up, towards the falling rock.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    GameObject* rock = GameObject::Create("Rock");
    rock->GetTransform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->convex = true;
    // A tetrahedron given by its corners alone, without triangle indices. Its base lies 0.5 below
    // the origin, so the rock rests with its position at 0.5.
    hull->vertices = {
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.0f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.0f}};
    auto* rb = rock->AddComponent<Rigidbody>();
    w.Steps(100);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.03f);
}

TEST(PhysicsSlideJoint, DriveMovesTheHeadToTheTargetAndBack) {
    TestWorld w;
    GameObject* base = GameObject::Create("Base");
    // The base has no collider, so the head can start at the same spot without being pushed out of
    // it.
    auto* baseBody = base->AddComponent<Rigidbody>();
    baseBody->isKinematic = true;
    Rigidbody* head = w.Box(Vector3(0.0f), Vector3(0.3f), 2.0f, "Head");
    auto* slide = head->GetGameObject().AddComponent<ConfigurableJoint>();
    slide->connectedBody.Reset(baseBody);
    slide->axis = Vector3(1.0f, 0.0f, 0.0f);
    slide->xMotion = ConfigurableJointMotion::free;
    // With x alone left free, the locked axes have to carry the head's weight; the drive acts only
    // along x.
    slide->yMotion = slide->zMotion = ConfigurableJointMotion::locked;
    slide->angularXMotion = slide->angularYMotion = slide->angularZMotion =
        ConfigurableJointMotion::locked;
    slide->xDrive = {2000.0f, 100.0f, 1000.0f};
    // Base and head both start at the origin, so the target along the axis can be compared
    // directly with the head's world x.
    slide->targetPosition = Vector3(1.5f, 0.0f, 0.0f);
    w.Steps(100);
    EXPECT_NEAR(head->Position().x, 1.5f, 0.02f);
    EXPECT_NEAR(head->Position().y, 0.0f, 0.01f);  // held against gravity across the axis
    EXPECT_NEAR(slide->CurrentPosition().x, 1.5f, 0.02f);
    // Changed while the joint is live, so the drive has to read the field again and not just at
    // creation.
    slide->targetPosition = Vector3(0.0f);
    w.Steps(100);
    EXPECT_NEAR(head->Position().x, 0.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test
