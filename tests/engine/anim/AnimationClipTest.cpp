#include <gtest/gtest.h>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Stands in for a sprite's colour: clips bind colours through the property registry only.
class TestTint : public Behaviour {
public:
    Color color = Color::White();
};

[[maybe_unused]] const bool tintRegistered =
    (AnimatedProperties::RegisterColor<TestTint>(
         "TestTint", "color", [](const TestTint& t) { return t.color; },
         [](TestTint& t, const Color& c) { t.color = c; }),
     true);

ClipKey Key(float t, float v) {
    return {t, v, 0.0f, 0.0f, false};
}
ClipKey Key(float t, float v, float in, float out) {
    return {t, v, in, out, true};
}

TEST(ClipCurveTest, InterpolatesEachKind) {
    struct Case {
        const char* name;
        ClipCurve curve;
        float time;
        float expected;
    };
    const ClipCurve smoothAuto({Key(0, 0), Key(1, 1)}, CurveInterpolation::smooth);
    const ClipCurve smoothSlopes({Key(0, 0, 0, 2), Key(1, 0, -2, 0)}, CurveInterpolation::smooth);
    const ClipCurve threeKeys({Key(0, 0), Key(1, 1), Key(2, 0)}, CurveInterpolation::smooth);
    const ClipCurve linear({Key(2, 10), Key(0, 0)}, CurveInterpolation::linear);
    const ClipCurve constant({Key(0, 3), Key(1, 7)}, CurveInterpolation::constant);
    const Case cases[] = {
        // Two keys without slopes are flat at both ends: an ease-in-out, 0.15625 a quarter in.
        {"smooth auto, quarter", smoothAuto, 0.25f, 0.15625f},
        {"smooth auto, middle", smoothAuto, 0.5f, 0.5f},
        // Hermite with slopes 2 out of the first key and -2 into the second: a hump of 0.5.
        {"smooth slopes, middle", smoothSlopes, 0.5f, 0.5f},
        // The middle key of a peak takes the neighbours' slope (flat): it is the maximum.
        {"three keys, peak", threeKeys, 1.0f, 1.0f},
        {"three keys, before peak", threeKeys, 0.5f, 0.5f},
        {"linear, unsorted keys", linear, 0.5f, 2.5f},
        {"linear, before first", linear, -1.0f, 0.0f},
        {"linear, after last", linear, 5.0f, 10.0f},
        {"constant holds", constant, 0.99f, 3.0f},
        {"constant at key", constant, 1.0f, 7.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
    }
    EXPECT_FLOAT_EQ(ClipCurve().Evaluate(1.0f), 0.0f);
}

TEST(AnimationClipTest, ReadsCurvesAndEventsFromContent) {
    auto clip = Resources::Load<AnimationClip>("Animations/Test/Stunt");
    ASSERT_TRUE(clip);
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
    spark->SetActive(false);

    std::string fault;
    auto controller = AnimatorController::FromJson(
        Json::parse(
            R"({"layers": [{"states": [{"name": "all", "clip": "Animations/Test/AllCurves"}]}]})"),
        "all", fault);
    ASSERT_TRUE(controller) << fault;
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(controller);

    animator->Step(0.25f);
    EXPECT_NEAR(body->GetTransform().LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 22.5f, 1e-3f);
    EXPECT_NEAR(arm->GetTransform().LocalScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(tint->color.a, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(tint->color.r, 1.0f);  // the other channels are not animated
    EXPECT_FALSE(spark->ActiveSelf());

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
    sprite->color = Color(1.0f, 1.0f, 1.0f, 0.5f);
    std::string fault;
    auto controller = AnimatorController::FromJson(
        Json::parse(
            R"({"layers": [{"states": [{"name": "flash", "clip": "Animations/Test/Flash"}]}]})"),
        "flash", fault);
    ASSERT_TRUE(controller) << fault;
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(controller);
    for (int i = 0; i < 15; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_NEAR(sprite->color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(sprite->color.b, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color.r, 1.0f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
}

TEST(AnimationClipTest, MissingTargetsAreReportedOnceAndSkipped) {
    Engine engine;
    LogCapture log;
    GameObject* root = GameObject::Create("Lonely");
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(Resources::Load<AnimatorController>("Animations/Test/Locomotion"));
    animator->Step(0.1f);
    animator->Step(0.1f);
    EXPECT_EQ(log.Count("Animator on \"Lonely\": clip \"Animations/Test/Idle\" animates \"Body\", "
                        "which is not below the object"),
              1);
    EXPECT_EQ(log.CountLevel(LogLevel::warning), 1);
    EXPECT_EQ(animator->CurrentStateName(), "standing_idle");
}

}  // namespace
