/*
 * Tests animation clips from their JSON to their effect on objects. Curves are sampled directly,
 * faulty clips and controllers go through FromJson, which yields nothing and fills in a fault
 * text, and the playing tests build a small hierarchy, attach a controller and advance time by
 * Step or by whole engine frames. The expected numbers of the playing tests depend on the clips
 * stored under Animations/Test, so changing that content changes what must be expected here.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/AnimatedProperty.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Stands in for a sprite's colour: clips bind colours through the property registry only.
class TestTint : public Behaviour {
public:
    // White gives the channels a clip leaves out a known value of 1.
    Color color = Color::White();
};

// Registration happens while the program's statics are initialised, before a test can bind the
// property. The comma expression supplies the true, whatever RegisterColor returns. Getter and
// setter pass the whole colour, though a clip may animate a single channel of it.
[[maybe_unused]] const bool tintRegistered =
    (AnimatedProperties::RegisterColor<TestTint>(
         "TestTint", "color", [](const TestTint& t) { return t.color; },
         [](TestTint& t, const Color& c) { t.color = c; }),
     true);

// Three keys with a kink at t 1 (slope 4 before, -1 after), shaped by each interpolation.
TEST(ClipCurveTest, InterpolationShapesTheKeys) {
    // Each mode starts from a fresh copy of the keys because ApplyInterpolation changes the curve
    // it is given. A key is its time, its value and two tangents, here flat.
    auto shaped = [](CurveInterpolation mode) {
        AnimationCurve curve({{0, 0, 0, 0}, {1, 4, 0, 0}, {3, 2, 0, 0}});
        ApplyInterpolation(curve, mode);
        return curve;
    };
    const AnimationCurve hermite = shaped(CurveInterpolation::hermite);
    const AnimationCurve linear = shaped(CurveInterpolation::linear);
    const AnimationCurve constant = shaped(CurveInterpolation::constant);
    struct Case {
        const char* name;
        const AnimationCurve& curve;
        float time;
        float expected;
    };
    // Hermite at 0.25 with flat tangents is 4 * (3 * 0.0625 - 2 * 0.015625) = 0.625. Linear at 2
    // is one second past the key of 4 at slope -1, so 3; past the end the last value, 2, stays.
    // Constant jumps only on reaching a key, so 2.9 still gives 4.
    const Case cases[] = {
        {"hermite, flat keys ease in and out", hermite, 0.25f, 4.0f * 0.15625f},
        {"hermite, at a key", hermite, 1.0f, 4.0f},
        {"linear, first segment", linear, 0.25f, 1.0f},
        {"linear, second segment", linear, 2.0f, 3.0f},
        {"linear, after the end", linear, 5.0f, 2.0f},
        {"constant holds the key", constant, 0.99f, 0.0f},
        {"constant, second key", constant, 2.9f, 4.0f},
        {"constant, last key", constant, 3.0f, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.name;
    }
}

TEST(AnimationClipTest, ReadsCurvesAndEventsFromContent) {
    auto clip = Resources::Load<AnimationClip>("Animations/Test/Stunt");
    ASSERT_TRUE(clip);
    // The name is the path the clip was loaded by, while FromJson gets its name as an argument.
    EXPECT_EQ(clip->Name(), "Animations/Test/Stunt");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_FALSE(clip->Loop());
    ASSERT_EQ(clip->Bindings().size(), 1u);
    EXPECT_EQ(clip->Bindings()[0].component, "Transform");
    ASSERT_EQ(clip->Events().size(), 1u);
    EXPECT_EQ(clip->Events()[0].function, "Landed");
    EXPECT_EQ(clip->Events()[0].argument, 3);

    // Without a length the clip lasts to its last key or event.
    std::string fault;
    // The last key at 0.75 comes after the event at 0.5, so 0.75 becomes the length. The curve
    // names no component, which is allowed for a transform's property.
    auto implicit = AnimationClip::FromJson(
        Json::parse(R"({"curves": [{"property": "scale.x", "keys": [[0, 1], [0.75, 2]]}],
                        "events": [{"time": 0.5, "function": "Go"}]})"),
        "implicit", fault);
    ASSERT_TRUE(implicit) << fault;
    EXPECT_FLOAT_EQ(implicit->Length(), 0.75f);
}

TEST(AnimationClipTest, FaultsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // A fault reads as the given name, the path to the faulty element and the reason, and is
    // compared in full. A property without a component is looked up on Transform if it is a
    // position, but a colour could belong to several components and must say which.
    const Case cases[] = {
        {R"({"curves": [{"property": "position.w", "keys": [[0, 1]]}]})",
         "bad: curves[0]: unknown property \"position.w\" of \"Transform\""},
        {R"({"curves": [{"property": "color.a", "keys": [[0, 1]]}]})",
         "bad: curves[0]: property \"color.a\" needs its \"component\""},
        {R"({"curves": [{"property": "position.x", "keys": [[0, "one"]]}]})",
         "bad: curves[0].keys[0]: expected a number, found a string"},
        {R"({"curves": [{"property": "position.x", "keys": []}]})",
         "bad: curves[0]: a curve needs at least one key"},
        {R"({"events": [{"time": 0.1}]})", "bad: events[0]: an event names its \"function\""},
        {R"({"length": 1, "speed": 2})", "bad: speed: unknown field"},
        {R"([1, 2])", "bad: expected a record (a JSON object), found an array"},
    };
    for (const Case& c : cases) {
        // A new string for each row keeps one row's message from satisfying the next.
        std::string fault;
        EXPECT_FALSE(AnimationClip::FromJson(Json::parse(c.json), "bad", fault)) << c.json;
        EXPECT_EQ(fault, c.fault);
    }
}

TEST(AnimationClipTest, ControllerFaultsNameTheState) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Clips are looked up while the controller is read, so the rows about exits, default states
    // and duplicate names use clips that exist; a missing one would be reported in place of the
    // fault under test. State names are resolved within their own layer.
    const Case cases[] = {
        {R"({"layers": []})", "ctl: a controller needs at least one layer"},
        {R"({"layers": [{"states": [{"name": "a", "clip": "Animations/Test/Nowhere"}]}]})",
         "ctl: layers[0].states[0]: missing clip \"Animations/Test/Nowhere\""},
        {R"({"layers": [{"states": [{"name": "a"}]}]})",
         "ctl: layers[0].states[0]: a state plays either a \"clip\" or a \"blend\""},
        {R"({"layers": [{"states": [{"name": "a", "clip": "Animations/Test/Idle",
                                      "exit": {"to": "b"}}]}]})",
         "ctl: layers[0].states[0].exit: no state \"b\" in the layer"},
        {R"({"layers": [{"defaultState": "z", "states": [{"name": "a", "clip": "Animations/Test/Idle"}]}]})",
         "ctl: layers[0]: no state \"z\" for the default state"},
        {R"({"layers": [{"states": [{"name": "a", "clip": "Animations/Test/Idle"},
                                     {"name": "a", "clip": "Animations/Test/Run"}]}]})",
         "ctl: layers[0].states[1]: a second state \"a\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string fault;
        EXPECT_FALSE(AnimatorController::FromJson(Json::parse(c.json), "ctl", fault)) << c.json;
        EXPECT_EQ(fault, c.fault);
    }
}

// Every kind of curve a clip can carry, written onto the objects by an animator.
TEST(AnimationClipTest, AnimatorWritesEachCurveKind) {
    Engine engine;
    GameObject* root = GameObject::Create("Stickman");
    GameObject* body = GameObject::Create("Body", &root->GetTransform());
    GameObject* arm = GameObject::Create("Arm", &body->GetTransform());
    GameObject* spark = GameObject::Create("Spark", &root->GetTransform());
    TestTint* tint = body->AddComponent<TestTint>();
    // Starts inactive so that the clip's switching it on can be seen: still off at 0.25 s, on at
    // 0.5 s.
    spark->SetActive(false);

    std::string fault;
    auto controller = AnimatorController::FromJson(
        Json::parse(
            R"({"layers": [{"states": [{"name": "all", "clip": "Animations/Test/AllCurves"}]}]})"),
        "all", fault);
    ASSERT_TRUE(controller) << fault;
    Animator* animator = root->AddComponent<Animator>();
    // The controller's single state starts without a call to Play.
    animator->SetController(controller);

    // The expected values fit straight lines over one second: x rises by 2 a second to 0.5, the
    // angle by 90 to 22.5, and alpha falls from 1 to 0.75.
    animator->Step(0.25f);
    EXPECT_NEAR(body->GetTransform().LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 22.5f, 1e-3f);
    EXPECT_NEAR(arm->GetTransform().LocalScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(tint->color.a, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(tint->color.r, 1.0f);  // the other channels are not animated
    EXPECT_FALSE(spark->ActiveSelf());

    // Steps add up, so the clip now stands at 0.5 s.
    animator->Step(0.25f);
    // Hermite from (0, slope 0) to (1, slope 3) halfway: h01 * 1 + h11 * 3 = 0.5 - 0.375.
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, 0.125f, 1e-5f);
    EXPECT_TRUE(spark->ActiveSelf());

    animator->Step(2.0f);  // past the end: the clip does not loop and holds its last pose
    EXPECT_NEAR(body->GetTransform().LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(tint->color.a, 0.0f, 1e-5f);
}

TEST(AnimationClipTest, FlashesASpriteRenderer) {
    Engine engine;
    GameObject* root = GameObject::Create("Barrel");
    GameObject* body = GameObject::Create("Body", &root->GetTransform());
    auto* sprite = body->AddComponent<SpriteRenderer>();
    // An alpha of 0.5 differs from an opaque white, so the last check would notice if the flash
    // wrote alpha as well as green and blue.
    sprite->color = Color(1.0f, 1.0f, 1.0f, 0.5f);
    std::string fault;
    auto controller = AnimatorController::FromJson(
        Json::parse(
            R"({"layers": [{"states": [{"name": "flash", "clip": "Animations/Test/Flash"}]}]})"),
        "flash", fault);
    ASSERT_TRUE(controller) << fault;
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(controller);
    // Fifteen frames make 0.25 s. Going through the engine's frame also covers the animator being
    // run by the engine, not by a direct Step.
    for (int i = 0; i < 15; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_NEAR(sprite->color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(sprite->color.b, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color.r, 1.0f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
}

TEST(AnimationClipTest, MissingTargetsAreReportedOnceAndSkipped) {
    Engine engine;
    // Captures from before the controller is set, so a warning counts whether it comes while
    // binding or while stepping.
    LogCapture log;
    GameObject* root = GameObject::Create("Lonely");
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(Resources::Load<AnimatorController>("Animations/Test/Locomotion"));
    // The object has no child "Body". Two steps are needed to show that the warning isn't
    // repeated.
    animator->Step(0.1f);
    animator->Step(0.1f);
    EXPECT_EQ(log.Count("Animator on \"Lonely\": clip \"Animations/Test/Idle\" animates \"Body\", "
                        "which is not below the object"),
              1);
    // Counting all warnings rules out a second one with other wording.
    EXPECT_EQ(log.CountLevel(LogLevel::warning), 1);
    // A missing target costs only its curves: the default state is still entered.
    EXPECT_EQ(animator->CurrentStateName(), "standing_idle");
}

}  // namespace
