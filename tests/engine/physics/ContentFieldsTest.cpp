/*
 * Creates physics components by class name, fills them from JSON and checks what reaches their
 * fields. FromContent looks the class up in the registry, lets it create the component and reads
 * the fields into it, while faults are collected in the ReadContext that the caller passes in and
 * inspects afterwards. The last test uses a running world instead, to see a collider switched off
 * and on.
 */
#include <gtest/gtest.h>

#include "engine/content/ClassRegistry.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace physics_test {
namespace {

// Reads a component of a registered class from content, as a scene file gives it.
template <class T>
std::unique_ptr<T> FromContent(const char* className, const char* json, ReadContext& ctx) {
    const ClassInfo* info = ClassRegistry::Instance().Find(className);
    EXPECT_NE(info, nullptr) << className;
    // EXPECT_NE records the failure but does not leave the function, so this return keeps the null
    // info from being used. The callers' ASSERT_TRUE on the result then ends the test.
    if (info == nullptr) return nullptr;
    std::unique_ptr<Component> c = info->create();
    ReadFields(info->fields, *c, Json::parse(json), ctx, "component");
    return std::unique_ptr<T>(dynamic_cast<T*>(c.release()));
}

TEST(PhysicsContent, ScenesSetEveryPhysicsFieldByName) {
    ReadContext ctx("test.json");
    auto rb = FromContent<Rigidbody>(
        "Rigidbody",
        R"({"mass": 0.4, "isKinematic": true, "constraints": "freeze_rotation",
            "interpolation": "interpolate", "maxAngularVelocity": 10})",
        ctx);
    ASSERT_TRUE(rb);
    EXPECT_FALSE(ctx.Failed()) << (ctx.Faults().empty() ? "" : ctx.Faults()[0]);
    EXPECT_FLOAT_EQ(rb->mass, 0.4f);
    EXPECT_TRUE(rb->isKinematic);
    // Content gives enum values by name, so the string has to arrive as the matching enumerator.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::freeze_rotation);
    EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::interpolate);

    auto hinge = FromContent<HingeJoint>("HingeJoint",
                                         R"({"axis": [0, 0, 1], "useSpring": true,
            "spring": {"spring": 500, "damper": 5, "targetPosition": 30},
            "useLimits": true, "limits": {"min": -40, "max": 60}, "breakForce": 300})",
                                         ctx);
    ASSERT_TRUE(hinge);
    EXPECT_FALSE(ctx.Failed()) << (ctx.Faults().empty() ? "" : ctx.Faults()[0]);
    EXPECT_EQ(hinge->axis, Vector3(0, 0, 1));
    // Read from an object nested within the component's own JSON, as are the limits.
    EXPECT_FLOAT_EQ(hinge->spring.targetPosition, 30.0f);
    EXPECT_FLOAT_EQ(hinge->limits.min, -40.0f);
    EXPECT_FLOAT_EQ(hinge->breakForce, 300.0f);
    EXPECT_TRUE(std::isinf(hinge->breakTorque));  // unbreakable unless content says otherwise

    auto wheel = FromContent<WheelCollider>(
        "WheelCollider",
        R"({"radius": 0.35, "suspensionSpring": {"spring": 9000, "damper": 600, "targetPosition": 0.4},
            "forwardFriction": {"stiffness": 2}})",
        ctx);
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(ctx.Failed()) << (ctx.Faults().empty() ? "" : ctx.Faults()[0]);
    EXPECT_FLOAT_EQ(wheel->suspensionSpring.spring, 9000.0f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.stiffness, 2.0f);
    // The JSON sets only the stiffness of this group, so its other values must keep their defaults
    // instead of being cleared.
    EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumValue, 1.0f);

    // For these it is enough that content can find them by name; their fields are not read here.
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "ConfigurableJoint", "PhysicsSettings", "Rigidbody2D", "BoxCollider2D",
                             "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D"}) {
        EXPECT_NE(ClassRegistry::Instance().Find(name), nullptr) << name;
    }
}

TEST(PhysicsContent, AWrongValueNamesTheField) {
    ReadContext ctx("level.json");
    // The component is dropped at once, as only the fault left in the context matters.
    FromContent<Rigidbody>("Rigidbody", R"({"constraints": "freeze_sideways"})", ctx);
    // An assertion that ends the test, because the next line reads the first fault and needs it to
    // exist.
    ASSERT_TRUE(ctx.Failed());
    EXPECT_NE(ctx.Faults()[0].find("constraints"), std::string::npos) << ctx.Faults()[0];
}

TEST(PhysicsContent, DisabledCollidersLeaveTheWorldAndComeBack) {
    TestWorld w;
    GameObject* ground = w.Ground();
    Rigidbody* ball = w.Ball(Vector3(0.0f, 0.5f, 0.0f));
    w.Steps(10);
    auto* collider = ground->GetComponent<Collider>();
    collider->SetEnabled(false);
    // No step lies between the switch and this ray, so disabling has to take effect at once. The
    // ray runs level at y = -0.2, just under the ground's surface, where it can only meet the
    // ground.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, -0.2f, -5.0f), Vector3(0, 0, 1)));
    w.Steps(10);
    // Ten steps are 0.2 s, in which a free fall covers about 0.2 units, from 0.5 to just under
    // 0.3. It also shows that a ball already at rest starts to fall when its support goes.
    EXPECT_LT(ball->Position().y, 0.3f);
    collider->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, -0.2f, -5.0f), Vector3(0, 0, 1)));
}

}  // namespace
}  // namespace physics_test
