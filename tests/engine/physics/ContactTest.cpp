#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collision.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace physics_test {
namespace {

// Records what a behaviour hears, one entry per call.
class ContactLog : public Behaviour {
public:
    // Holds copies of the names and values, so an entry can still be read after its callback has
    // returned.
    struct Entry {
        std::string kind;
        std::string other;
        long step;
        Vector3 relativeVelocity{0.0f};
        Vector3 impulse{0.0f};
        int points = 0;
        Vector3 normal{0.0f};
    };
    std::vector<Entry> entries;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.kind == kind;
        return n;
    }
    // Null if nothing of that kind was heard. The pointer leads into entries, so a callback that
    // adds another entry may invalidate it: finish with it before stepping the world again.
    const Entry* First(const std::string& kind) const {
        for (const auto& e : entries) {
            if (e.kind == kind) return &e;
        }
        return nullptr;
    }
    void OnCollisionEnter(const Collision& c) override { Add("enter", c); }
    void OnCollisionStay(const Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(Collider& c) override { AddTrigger("trigger-enter", c); }
    void OnTriggerStay(Collider& c) override { AddTrigger("trigger-stay", c); }
    void OnTriggerExit(Collider& c) override { AddTrigger("trigger-exit", c); }

private:
    void Add(const char* kind, const Collision& c) {
        // The values follow the order of Entry's fields, so a field added in the middle has to be
        // added here too.
        Entry e{
            kind,      c.gameObject->GetName(), PhysicsWorld::Get().StepCount(), c.relativeVelocity,
            c.impulse, c.ContactCount()};
        // Without a contact point there is no normal to ask for, and the zero vector stays.
        if (c.ContactCount() > 0) e.normal = c.GetContact(0).normal;
        entries.push_back(e);
    }
    void AddTrigger(const char* kind, Collider& c) {
        entries.push_back({kind, c.GetGameObject().GetName(), PhysicsWorld::Get().StepCount()});
    }
};

TEST(PhysicsContacts, DroppedBallReportsImpactSpeedImpulseAndEachPhaseOnce) {
    TestWorld w;
    auto* groundLog = w.Ground()->AddComponent<ContactLog>();
    Rigidbody* ball = w.Ball(Vector3(0.0f, 3.0f, 0.0f), 0.5f, 2.0f);
    auto* log = ball->GetGameObject().AddComponent<ContactLog>();

    // Track the speed just before the first contact.
    float speedBefore = 0.0f;
    // The speed is read before each step, so when the loop ends it is the speed just before the
    // step that made contact. The fall takes about 36 steps; if no contact comes within 100, the
    // assertion below stops the test.
    for (int i = 0; i < 100 && log->Count("enter") == 0; ++i) {
        speedBefore = glm::length(ball->Velocity());
        w.Steps(1);
    }
    ASSERT_EQ(log->Count("enter"), 1);
    const auto* enter = log->First("enter");
    EXPECT_EQ(enter->other, "Ground");
    // Fallen 2.5 units: about 7 units per second at impact.
    EXPECT_NEAR(glm::length(enter->relativeVelocity), speedBefore, 0.05f * speedBefore);
    EXPECT_GT(enter->relativeVelocity.y, 0.0f);  // the ground comes up at the ball
    // A ball that does not bounce loses its speed: impulse ≈ m × Δv, pushing it up.
    const float speedAfter = glm::length(ball->Velocity());
    // At about 7 units per second and 2 kg the impulse is near 14, and the tolerance is 15% of
    // that.
    EXPECT_NEAR(enter->impulse.y, 2.0f * (speedBefore - speedAfter), 0.15f * 2.0f * speedBefore);
    EXPECT_GT(enter->points, 0);
    EXPECT_NEAR(enter->normal.y, 1.0f, 1e-3f);
    // The ground hears the same contact, mirrored.
    ASSERT_EQ(groundLog->Count("enter"), 1);
    EXPECT_NEAR(groundLog->First("enter")->impulse.y, -enter->impulse.y, 1e-4f);
    EXPECT_EQ(groundLog->First("enter")->other, "Ball");

    // Resting: one stay per step, no more enters.
    const long restStart = w.StepCount();
    w.Steps(10);
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->Count("stay"), static_cast<int>(w.StepCount() - restStart));
    // Two neighbouring entries of the same kind and step would mean that one contact was reported
    // twice.
    for (size_t i = 1; i < log->entries.size(); ++i) {
        EXPECT_FALSE(log->entries[i].kind == log->entries[i - 1].kind &&
                     log->entries[i].step == log->entries[i - 1].step)
            << "two " << log->entries[i].kind << " in one step";
    }

    // Lifted away by code: one exit.
    ball->GetTransform().SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    // Three steps are 0.06 s, far too short to fall back to the ground, so no new enter can
    // follow.
    w.Steps(3);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(groundLog->Count("exit"), 1);
    EXPECT_EQ(log->Count("enter"), 1);
}

// A ball flies down at 10 units per second without gravity and, pressed by a steady force from
// the step it lands in, meets the ground early in that step. Cut into substeps, the step's first
// contact reports the blow of the substep the ball lands in, about its momentum, not the push of
// the substeps after it (which made the same landing harder the finer the step was cut). The
// stays report the whole step's push.
TEST(PhysicsContacts, AContactMadeInASubstepReportsTheBlowOfThatSubstep) {
    for (const int substeps : {1, 4, 8}) {
        TestWorld w;
        Physics::SetGravity(Vector3(0.0f));
        w.Ground();
        // 0.21 units above the ground: it lands 0.001 s into the second step.
        Rigidbody* ball = w.Ball(Vector3(0.0f, 0.71f, 0.0f), 0.5f, 2.0f);
        ball->substeps = substeps;
        auto* log = ball->GetGameObject().AddComponent<ContactLog>();
        ball->SetVelocity(Vector3(0.0f, -10.0f, 0.0f));
        constexpr float push = 500.0f;                // newtons, down
        constexpr float blow = 2.0f * 10.0f;          // the ball's momentum
        const float pushed = push * TestWorld::step;  // over a whole step
        w.Steps(1);
        ASSERT_EQ(log->Count("enter"), 0) << substeps;
        ball->AddForce(Vector3(0.0f, -push, 0.0f));
        w.Steps(1);
        ASSERT_EQ(log->Count("enter"), 1) << substeps;
        const float enter = log->First("enter")->impulse.y;
        EXPECT_GT(enter, 0.9f * blow) << substeps;
        if (substeps == 1) {
            EXPECT_NEAR(enter, blow + pushed, 0.1f * blow) << "a whole step: blow and push";
        } else {
            EXPECT_LT(enter, blow + pushed / 2.0f) << substeps;
        }
        ball->AddForce(Vector3(0.0f, -push, 0.0f));
        w.Steps(1);
        ASSERT_EQ(log->Count("stay"), 1) << substeps;
        EXPECT_NEAR(log->First("stay")->impulse.y, pushed, 0.1f * pushed) << substeps;
    }
}

TEST(PhysicsContacts, TriggersReportEnterStayExitAndDoNotCollide) {
    TestWorld w;
    w.Ground();
    GameObject* zone = GameObject::Create("Water");
    zone->GetTransform().SetPosition(Vector3(0.0f, 1.5f, 0.0f));
    auto* box = zone->AddComponent<BoxCollider>();
    // The zone spans y from 1 to 2. The ball starts above it and comes to rest with its top at
    // 0.5, so it enters and leaves exactly once.
    box->size = Vector3(4.0f, 1.0f, 4.0f);
    box->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Rigidbody* ball = w.Ball(Vector3(0.0f, 4.0f, 0.0f), 0.25f);
    auto* log = ball->GetGameObject().AddComponent<ContactLog>();

    w.Steps(100);
    // It fell through the trigger onto the ground.
    EXPECT_NEAR(ball->Position().y, 0.25f, 0.03f);
    EXPECT_EQ(log->Count("trigger-enter"), 1);
    EXPECT_EQ(log->Count("trigger-exit"), 1);
    EXPECT_GT(log->Count("trigger-stay"), 0);
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog->First("trigger-enter")->other, "Ball");
    EXPECT_EQ(log->Count("enter"), 1);  // the ground
    EXPECT_EQ(zoneLog->Count("enter"), 0);
}

}  // namespace
}  // namespace physics_test
