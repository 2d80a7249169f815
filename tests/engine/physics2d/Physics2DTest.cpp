/*
 * Steps whole engine frames and checks where 2D bodies come to rest, what triggers report, what a
 * ray hits and how a push turns a body. A test starts with its own World2D, places objects with
 * GameObject::Create and its helpers, then calls Steps so that the physics can act on them.
 * Results are read back from transforms, bodies or logs after those steps. Gravity and ignored
 * layer pairs are set through static Physics2D calls, once the World2D is there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

using namespace engine;

// Keeps the callbacks in the order they came, so comparing the whole list checks the names, the
// order and that nothing was reported twice.
class TriggerLog2D : public Behaviour {
public:
    std::vector<std::string> entries;
    void OnTriggerEnter2D(Collider2D& other) override {
        entries.push_back("enter " + other.GetName());
    }
    void OnTriggerExit2D(Collider2D& other) override {
        entries.push_back("exit " + other.GetName());
    }
};

struct World2D {
    Engine engine;
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }
    GameObject* Ground() {
        GameObject* go = GameObject::Create("Ground");
        // One flat edge at y = 0, 40 units wide. The object gets no Rigidbody2D, so it stays put
        // while bodies land on it.
        go->AddComponent<EdgeCollider2D>()->points = {{-20.0f, 0.0f}, {20.0f, 0.0f}};
        return go;
    }
    Rigidbody2D* Crate(const Vector2& at, const char* name = "Crate") {
        GameObject* go = GameObject::Create(name);
        // The depth is deliberately not 0, so a body that overwrote z would be noticed.
        go->GetTransform().SetPosition(Vector3(at, 3.0f));
        go->AddComponent<BoxCollider2D>()->size = Vector2(1.0f);
        return go->AddComponent<Rigidbody2D>();
    }
};

TEST(Physics2D, BodiesFallOntoEdgesAndFollowTheirTransforms) {
    World2D w;
    w.Ground();
    Rigidbody2D* crate = w.Crate(Vector2(0.0f, 3.0f));
    w.Steps(100);
    const Transform& t = crate->GetTransform();
    // The crate is 1 high, so its centre rests half of that above the edge at y = 0. The tolerance
    // leaves room for slack in the contact.
    EXPECT_NEAR(t.Position().y, 0.5f, 0.02f);
    EXPECT_EQ(t.Position().z, 3.0f);  // the depth the object had is kept
    // Moved by code: the body goes along.
    crate->GetTransform().SetPosition(Vector3(5.0f, 2.0f, 3.0f));
    w.Steps(1);
    // Had the body kept its own position, the step would have put x back to 0. The height is not
    // compared because the crate is falling again.
    EXPECT_NEAR(crate->Position().x, 5.0f, 1e-4f);
    // The 3D world never sees it.
    EXPECT_FALSE(Physics::Raycast(Vector3(5.0f, 5.0f, 3.0f), Vector3(0, -1, 0)));
}

TEST(Physics2D, TriggersReportEnterAndExitToBothSides) {
    World2D w;
    GameObject* water = GameObject::Create("Water");
    water->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    auto* box = water->AddComponent<BoxCollider2D>();
    // The water spans y -1 to 1. The crate reaches 0.5 below its centre, so it enters near y = 1.5
    // and has left below y = -1.5. There is no ground here, and a trigger does not hold it up.
    box->size = Vector2(4.0f, 2.0f);
    box->isTrigger = true;
    auto* waterLog = water->AddComponent<TriggerLog2D>();
    Rigidbody2D* crate = w.Crate(Vector2(0.0f, 3.0f));
    auto* crateLog = crate->GetGameObject().AddComponent<TriggerLog2D>();
    w.Steps(100);
    EXPECT_EQ(crateLog->entries, (std::vector<std::string>{"enter Water", "exit Water"}));
    EXPECT_EQ(waterLog->entries, (std::vector<std::string>{"enter Crate", "exit Crate"}));
}

TEST(Physics2D, ForceAtAPointPushesAndTurns) {
    World2D w;
    Physics2D::SetGravity(Vector2(0.0f));
    Rigidbody2D* crate = w.Crate(Vector2(0.0f));
    crate->mass = 2.0f;
    w.Steps(1);
    // The impulse 10 on mass 2 gives a velocity of 10 / 2 = 5. It acts 0.5 to the right of the
    // centre, so it also turns the crate: a uniform unit square of mass 2 has inertia 1/3, which
    // gives 0.5 * 10 * 3 = 15 radians per second.
    crate->AddForceAtPosition(Vector2(0.0f, 10.0f), Vector2(0.5f, 0.0f), ForceMode2D::impulse);
    w.Steps(1);
    EXPECT_NEAR(crate->Velocity().y, 5.0f, 1e-3f);
    EXPECT_GT(crate->AngularVelocity(), 10.0f);  // counter-clockwise
    LogCapture log;
    crate->AddForce(Vector2(NAN, 0.0f));
    EXPECT_TRUE(log.Contains("Rigidbody2D 'Crate': a non-finite force was refused"));
    // A NaN let in would spread to the velocity and the position in this step.
    w.Steps(1);
    EXPECT_TRUE(std::isfinite(crate->Position().x));
}

TEST(Physics2D, RaycastHonoursTheLayerMaskAndFindsTriggers) {
    World2D w;
    w.Ground()->SetLayer(4);
    GameObject* water = GameObject::Create("Water");
    water->GetTransform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    auto* box = water->AddComponent<BoxCollider2D>();
    box->size = Vector2(4.0f, 2.0f);
    box->isTrigger = true;
    water->SetLayer(5);
    w.Steps(1);
    // Going up from y = -1, the ray meets the ground at 0 before the water's lower side at 1, and
    // the nearer one is returned.
    RaycastHit2D hit = Physics2D::Raycast(Vector2(0.0f, -1.0f), Vector2(0.0f, 1.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetName(), "Ground");
    // The mask has one bit for each layer, so 1 << 5 leaves out the ground on layer 4. The water's
    // lower side is at 2 - 1 = 1, which is 2 away from the start.
    hit = Physics2D::Raycast(Vector2(0.0f, -1.0f), Vector2(0.0f, 1.0f), INFINITY, 1u << 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetName(), "Water");
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    // A length of 0.5 ends the ray at y = -0.5, short of the water.
    EXPECT_FALSE(Physics2D::Raycast(Vector2(0.0f, -1.0f), Vector2(0.0f, 1.0f), 0.5f, 1u << 5));
}

TEST(Physics2D, PolygonsAndCirclesCollideAndIgnoredLayersPassThrough) {
    World2D w;
    w.Ground();
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->GetTransform().SetPosition(Vector3(-2.0f, 2.0f, 0.0f));
    wheel->AddComponent<CircleCollider2D>()->radius = 0.25f;
    auto* wheelBody = wheel->AddComponent<Rigidbody2D>();
    GameObject* wedge = GameObject::Create("Wedge");
    wedge->GetTransform().SetPosition(Vector3(2.0f, 2.0f, 0.0f));
    // The base lies at local y = 0, so the wedge's position comes to rest at 0 and not at half its
    // height.
    wedge->AddComponent<PolygonCollider2D>()->points = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}};
    auto* wedgeBody = wedge->AddComponent<Rigidbody2D>();
    Rigidbody2D* ghost = w.Crate(Vector2(0.0f, 2.0f), "Ghost");
    ghost->GetGameObject().SetLayer(7);
    Physics2D::IgnoreLayerCollision(0, 7);
    w.Steps(100);
    EXPECT_NEAR(wheelBody->Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(wedgeBody->Position().y, 0.0f, 0.02f);
    // Had it landed like the others, the crate would rest at 0.5.
    EXPECT_LT(ghost->Position().y, -1.0f);
}

}  // namespace
