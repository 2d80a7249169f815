/*
 * Checks which colliders the simulation and the spatial queries let meet and which they pass over.
 * The tests build a TestWorld, fill it with bodies, set filters through the static Physics calls
 * or flags on the body, run fixed steps of 0.02 s, and tell a blocked body from one that passed
 * through by where it ends up. Some filters change while bodies are already touching, so contacts
 * that exist have to follow the new rule. The last two tests turn to raycasts and overlaps, and to
 * a component that loads the world's defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace physics_test {
namespace {

TEST(PhysicsFilters, LayerMatrixDecidesWhatFallsThrough) {
    TestWorld w;
    GameObject* ground = w.Ground();
    ground->SetLayer(8);
    Rigidbody* ghost = w.Ball(Vector3(-2.0f, 1.0f, 0.0f), 0.5f, 1.0f, "Ghost");
    ghost->GetGameObject().SetLayer(9);
    Rigidbody* solid = w.Ball(Vector3(2.0f, 1.0f, 0.0f), 0.5f, 1.0f, "Solid");
    Physics::IgnoreLayerCollision(8, 9);
    // The pair was given as (8, 9) and is read back as (9, 8): the rule has no order. The mask of
    // layer 8 must agree by lacking bit 9.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(LayerIsInMask(9, Physics::GetLayerCollisionMask(8)));
    w.Steps(50);
    // 50 steps are one second, in which a free ball falls about 4.9 units, from 1 to about -3.9.
    // The solid ball stops with its centre one radius, 0.5, above the ground's top at 0.
    EXPECT_LT(ghost->Position().y, -1.0f);
    EXPECT_NEAR(solid->Position().y, 0.5f, 0.02f);

    // Ignoring the layer of a resting ball drops it at once, not after it next bounces.
    Physics::IgnoreLayerCollision(8, 0);
    // 0.4 s of falling takes the ball about 0.8 down from its rest at 0.5, well past 0.
    w.Steps(20);
    EXPECT_LT(solid->Position().y, 0.0f);
}

TEST(PhysicsFilters, IgnoredColliderPairsSwitchOffAndOnAtRunTime) {
    TestWorld w;
    GameObject* ground = w.Ground();
    Rigidbody* ball = w.Ball(Vector3(0.0f, 0.5f, 0.0f));
    // The ball starts exactly at its resting height, so the pair is already in contact when it is
    // ignored below.
    w.Steps(20);
    auto* groundCollider = ground->GetComponent<Collider>();
    auto* ballCollider = ball->GetComponent<Collider>();
    Physics::IgnoreCollision(*ballCollider, *groundCollider);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*groundCollider, *ballCollider));
    w.Steps(10);
    // 10 steps of free fall cover about 0.2 units from the rest height of 0.5.
    EXPECT_LT(ball->Position().y, 0.3f);  // sinking into the ground
    // The pair is restored here, so the fall that follows is due to detectCollisions alone, and
    // the landing at the end can succeed.
    Physics::IgnoreCollision(*ballCollider, *groundCollider, false);
    // A body that detects no collisions passes through everything, until it detects again.
    ball->detectCollisions = false;
    ball->SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    w.Steps(40);
    EXPECT_LT(ball->Position().y, -0.5f);
    ball->detectCollisions = true;
    ball->SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    // Clears the speed gathered while falling through, so the ball drops from rest: 1.5 units take
    // about 0.55 s of the 1.2 s run, which leaves time to settle.
    ball->SetVelocity(Vector3(0.0f));
    w.Steps(60);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
}

TEST(PhysicsFilters, IgnoringOneChildOfACompoundLeavesTheOthersSolid) {
    TestWorld w;
    w.Ground();
    // A kinematic cart with two decks side by side, each a child collider of its body.
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    cart->AddComponent<Rigidbody>()->isKinematic = true;
    Collider* decks[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* deck = GameObject::Create(i == 0 ? "Left" : "Right", &cart->GetTransform());
        deck->GetTransform().SetLocalPosition(Vector3(i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f));
        auto* box = deck->AddComponent<BoxCollider>();
        // The decks span x from -1.9 to -0.1 and from 0.1 to 1.9, so each ball is over just one of
        // them. Their tops are at 1 + 0.1 = 1.1, where a ball of radius 0.25 rests at 1.35.
        box->size = Vector3(1.8f, 0.2f, 1.0f);
        decks[i] = box;
    }
    Rigidbody* left = w.Ball(Vector3(-1.0f, 1.6f, 0.0f), 0.25f, 1.0f, "LeftBall");
    Rigidbody* right = w.Ball(Vector3(1.0f, 1.6f, 0.0f), 0.25f, 1.0f, "RightBall");
    w.Steps(30);
    EXPECT_NEAR(left->Position().y, 1.35f, 0.03f);
    Physics::IgnoreCollision(*left->GetComponent<Collider>(), *decks[0]);
    // The right ball must stay up although it ignores a collider of the same body: the ignored
    // pair is matched by child collider, not by the whole cart.
    Physics::IgnoreCollision(*right->GetComponent<Collider>(), *decks[0]);  // not its deck
    w.Steps(60);
    EXPECT_NEAR(left->Position().y, 0.25f, 0.03f);  // through its deck, onto the ground
    EXPECT_NEAR(right->Position().y, 1.35f, 0.03f);
}

// A fast body's sweep ahead of its step is filtered as its contacts are: a compound's child on a
// layer it ignores does not stop it, one on a layer it meets does.
TEST(PhysicsFilters, FastBodiesPassThroughCompoundChildrenOfIgnoredLayers) {
    for (const bool ignored : {true, false}) {
        SCOPED_TRACE(ignored);
        TestWorld w;
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform().SetPosition(Vector3(3.0f, 0.0f, 0.0f));
        wall->AddComponent<Rigidbody>()->isKinematic = true;
        for (int i = 0; i < 2; ++i) {
            GameObject* part = GameObject::Create("Part", &wall->GetTransform());
            part->SetLayer(11);
            // The parts are centred at y = -1 and y = 1 and are 2 high, so the ball flying at y =
            // -1 heads for the middle of the first one.
            part->GetTransform().SetLocalPosition(Vector3(0.0f, i == 0 ? -1.0f : 1.0f, 0.0f));
            part->AddComponent<BoxCollider>()->size = Vector3(0.2f, 2.0f, 2.0f);
        }
        Rigidbody* ball = w.Ball(Vector3(0.0f, -1.0f, 0.0f), 0.1f, 1.0f, "Fast");
        ball->GetGameObject().SetLayer(9);
        ball->useGravity = false;
        ball->collisionDetectionMode = CollisionDetectionMode::continuous;
        // 40 units per second is 0.8 per step, while ball and wall overlap along only 0.2 + 2 ×
        // 0.1 = 0.4 units of the path. Contacts tested at step ends alone could miss the wall,
        // hence the continuous mode.
        ball->SetVelocity(Vector3(40.0f, 0.0f, 0.0f));
        Physics::IgnoreLayerCollision(9, 11, ignored);
        w.Steps(10);
        if (ignored) {
            // Unhindered, 10 steps carry the ball about 8 units, far beyond the wall at 3.
            EXPECT_GT(ball->Position().x, 5.0f);
        } else {
            EXPECT_LT(ball->Position().x, 3.0f);
        }
    }
}

TEST(PhysicsFilters, QueriesHonourLayerMasksAndTriggers) {
    TestWorld w;
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    wall->AddComponent<BoxCollider>();
    wall->SetLayer(3);
    GameObject* zone = GameObject::Create("Zone");
    zone->GetTransform().SetPosition(Vector3(2.0f, 0.0f, 0.0f));
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    Rigidbody* ball = w.Ball(Vector3(8.0f, 0.0f, 0.0f));
    ball->useGravity = false;
    w.Steps(1);

    const Vector3 origin(0.0f);
    const Vector3 right(1.0f, 0.0f, 0.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, right, hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::collide));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Zone");
    ASSERT_TRUE(Physics::Raycast(origin, right, hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::ignore));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Wall");
    // The distance is to the near face, 5 - 0.5, not to the centre of the wall.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(
        Physics::Raycast(origin, right, hit, 100.0f, ~(1u << 3), QueryTriggerInteraction::ignore));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Ball");
    EXPECT_EQ(hit.rigidbody, ball);
    // The ray is 4 long and ends short of the wall's face at 4.5; the zone it crosses is a trigger
    // and is ignored.
    EXPECT_FALSE(
        Physics::Raycast(origin, right, 4.0f, Physics::AllLayers, QueryTriggerInteraction::ignore));

    const auto all = Physics::RaycastAll(origin, right, 100.0f);
    // With the default arguments triggers count too, and the hits are expected nearest first.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->GetGameObject().GetName(), "Zone");
    EXPECT_EQ(all[2].collider->GetGameObject().GetName(), "Ball");

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->GetGameObject().GetName());
        // Sorting lets the comparisons below hold whatever order the overlap returns its colliders
        // in.
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere covers x from 2.3 to 4.7, reaching just past the zone's face at 2.5 and the
    // wall's at 4.5.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(3.5f, 0.0f, 0.0f), 1.2f)),
              (std::vector<std::string>{"Wall", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(3.5f, 0.0f, 0.0f), 1.2f, 1u << 3)),
              (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(3.5f, 0.0f, 0.0f), 1.2f, Physics::AllLayers,
                                           QueryTriggerInteraction::ignore)),
              (std::vector<std::string>{"Wall"}));
    // A long thin box turned 90° about Z reaches up, not sideways.
    const Quaternion upright = glm::angleAxis(3.14159265f / 2, Vector3(0, 0, 1));
    // With 3 as a half extent, the turned box spans y from -1 to 5 at x = 8 and cuts the ball.
    // Unturned it would lie flat at y = 2, above everything.
    EXPECT_TRUE(
        Physics::OverlapBox(Vector3(8.0f, 2.0f, 0.0f), Vector3(3.0f, 0.1f, 0.1f), upright).size() ==
        1);
    // Here the upright box is only 6.7 to 6.9 wide in x, between the wall's end at 5.5 and the
    // ball's start at 7.5.
    EXPECT_TRUE(
        Physics::OverlapBox(Vector3(6.8f, 2.0f, 0.0f), Vector3(3.0f, 0.1f, 0.1f), upright).empty());
    // Destroyed colliders are never found.
    Object::DestroyImmediate(&ball->GetGameObject());
    // No step runs after the destruction, so the query itself must already leave the ball out; the
    // zone and the wall remain.
    EXPECT_EQ(Physics::RaycastAll(origin, right, 100.0f).size(), 2u);
}

TEST(PhysicsFilters, SettingsComponentAppliesTheWorldsDefaults) {
    TestWorld w;
    GameObject* go = GameObject::Create("Settings");
    auto* settings = go->AddComponent<PhysicsSettings>();
    settings->gravity = Vector3(0.0f, -20.0f, 0.0f);
    settings->defaultSolverIterations = 8;
    // The index is the layer and each bit a layer it meets. 0xFFFFFFFD has only bit 1 clear, so
    // layer 1 still meets layer 0.
    settings->layerCollisionMasks = {0xFFFFFFFF, 0xFFFFFFFD};  // layer 1 ignores itself
    settings->Apply();
    EXPECT_EQ(Physics::Gravity().y, -20.0f);
    EXPECT_EQ(Physics::DefaultSolverIterations(), 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(1, 1));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 1));
    Rigidbody* ball = w.Ball(Vector3(0.0f, 10.0f, 0.0f));
    w.Steps(10);
    // 10 steps last 0.2 s, giving -4 units per second under the new gravity.
    EXPECT_NEAR(ball->Velocity().y, -20.0f * 0.2f, 0.05f);
}

}  // namespace
}  // namespace physics_test
