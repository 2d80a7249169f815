/*
 * Checks that infinite break limits keep their sign on two paths: read from JSON text, and copied
 * from a live object with Instantiate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// A joint that never breaks has an infinite break force: content spells it "Infinity", and a
// copy of a live object keeps it.
TEST(ContentInfinity, UnbreakableJointsSurviveContentAndCopies) {
    Engine engine;
    const Json document = Json::parse(R"({"objects": [{"name": "Door", "components": [
        {"type": "Rigidbody"},
        {"type": "HingeJoint", "breakForce": "Infinity", "breakTorque": 250}]}]})");
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::BuildFromJson(document, "door.json", roots));
    ASSERT_EQ(roots.size(), 1u);
    const auto* joint = roots[0]->GetComponent<HingeJoint>();
    EXPECT_TRUE(std::isinf(joint->breakForce) && joint->breakForce > 0);

    GameObject* live = GameObject::Create("Hinge");
    live->AddComponent<Rigidbody>();
    auto* hinge = live->AddComponent<HingeJoint>();
    // breakForce is left untouched, so the first check on the copy relies on its default being
    // positive infinity. breakTorque gets the negative one to show that the sign is copied too,
    // not just the fact of being infinite.
    hinge->breakTorque = -std::numeric_limits<float>::infinity();
    GameObject* copy = Instantiate(*live);
    ASSERT_NE(copy, nullptr);
    const auto* copied = copy->GetComponent<HingeJoint>();
    EXPECT_TRUE(std::isinf(copied->breakForce) && copied->breakForce > 0);
    EXPECT_TRUE(std::isinf(copied->breakTorque) && copied->breakTorque < 0);

    // NaN is spelled as a string just as "Infinity" is, but here the field refuses it and the
    // whole build reports failure. Being a string is thus not enough for a number field to accept
    // a value.
    const Json nan = Json::parse(R"({"objects": [{"name": "Bad", "components": [
        {"type": "Rigidbody", "mass": "NaN"}]}]})");
    EXPECT_FALSE(SceneLoader::BuildFromJson(nan, "bad.json", roots));
}

}  // namespace
}  // namespace engine
