/*
 * Checks how AnimationCurve evaluates, orders and wraps its keys, and how it is read from and
 * written to JSON. A key is given as time, value, in tangent and out tangent; Evaluate blends the
 * two keys around a time, and the wrap modes decide what happens outside the first and last key.
 * The content test goes through FieldTraits, with a ReadContext that supplies the place named in
 * each fault and collects the faults.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/content/Fields.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

constexpr float eps = 1e-5f;

TEST(AnimationCurve, EvaluatesHermiteBetweenKeys) {
    // No keys give 0, and a single key gives its value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({{2, 7, 0, 0}}).Evaluate(-5), 7.0f);

    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, eps);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, eps);

    // Flat tangents ease: smoothstep 3s^2 - 2s^3.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // With s = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, eps);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, eps);

    // Tangents are slopes per second: they scale with the span between the keys.
    const AnimationCurve wide({{0, 0, 0, 1}, {4, 4, 1, 0}});
    // The tangents of 1 must be multiplied by the span of 4 to give a straight line. Left
    // unscaled, they would give about 0.72 here instead of 1.
    EXPECT_NEAR(wide.Evaluate(1), 1, eps);
    EXPECT_NEAR(wide.Evaluate(3), 3, eps);

    // Three keys: each segment has its own pair.
    const AnimationCurve tent({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    EXPECT_NEAR(tent.Evaluate(1), 1, eps);
    EXPECT_NEAR(tent.Evaluate(1.5f), 0.5f, eps);

    // An infinite tangent holds the value up to the next key.
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    // The infinite slope must not enter the Hermite sum, which would stop being finite. The jump
    // comes exactly at the next key's time.
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    AnimationCurve c({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Keys()[0].time, 0);
    EXPECT_EQ(c.Keys()[2].time, 2);
    // The result is the key's index in time order.
    EXPECT_EQ(c.AddKey(1, 11), 1);  // same time: replaces
    EXPECT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Evaluate(1), 11);
}

TEST(AnimationCurve, OutsideTheKeysClampsLoopsOrPingPongs) {
    AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 2);  // value = time - 1 on 1..3
    EXPECT_NEAR(c.Evaluate(-10), 0, eps);
    EXPECT_NEAR(c.Evaluate(10), 2, eps);

    c.preWrapMode = WrapMode::loop;
    c.postWrapMode = WrapMode::loop;
    // The span is 2 and starts at 1: 3.5 is 2.5 past the start, which leaves 0.5 after one turn.
    EXPECT_NEAR(c.Evaluate(3.5f), 0.5f, eps);
    EXPECT_NEAR(c.Evaluate(5.5f), 0.5f, eps);
    // Half a unit before the start becomes 1.5 past it, so the remainder must not be negative.
    EXPECT_NEAR(c.Evaluate(0.5f), 1.5f, eps);  // before the first key, from the top

    c.preWrapMode = WrapMode::ping_pong;
    c.postWrapMode = WrapMode::ping_pong;
    // On the way back, 2.5 past the start becomes 4 - 2.5 = 1.5. At 5.5 a full there-and-back of 4
    // is over and 0.5 is left.
    EXPECT_NEAR(c.Evaluate(3.5f), 1.5f, eps);
    EXPECT_NEAR(c.Evaluate(5.5f), 0.5f, eps);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, eps);

    // Mixed: clamp before, loop after.
    c.preWrapMode = WrapMode::clamp;
    c.postWrapMode = WrapMode::loop;
    EXPECT_NEAR(c.Evaluate(0), 0, eps);
    EXPECT_NEAR(c.Evaluate(4), 1, eps);

    // Non-finite times never produce NaN.
    EXPECT_TRUE(std::isfinite(c.Evaluate(std::numeric_limits<float>::infinity())));
    // NaN compares false with both ends, so tests for before and after alone would let it through.
    EXPECT_TRUE(std::isfinite(c.Evaluate(std::numeric_limits<float>::quiet_NaN())));
}

TEST(AnimationCurve, ReadsAndWritesContent) {
    // File, object path and field make up the prefix of the faults expected below.
    ReadContext ctx("Templates/Bike.json");
    ctx.location.objectPath = "Bike";
    ctx.location.field = "torqueCurve";

    AnimationCurve c;
    // The short form is a list of keys, each with two numbers or with both tangents as well.
    FieldTraits<AnimationCurve>::Read(Json::parse("[[0, 0], [1, 2, 0.5, 0.5]]"), c, ctx);
    ASSERT_FALSE(ctx.Failed());
    EXPECT_EQ(c.Keys()[1], (Keyframe{1, 2, 0.5f, 0.5f}));

    FieldTraits<AnimationCurve>::Read(
        Json::parse(R"({"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3, "inTangent": 1}],
                        "postWrapMode": "ping_pong"})"),
        c, ctx);
    ASSERT_FALSE(ctx.Failed());
    EXPECT_EQ(c.postWrapMode, WrapMode::ping_pong);
    EXPECT_EQ(c.Keys()[1].inTangent, 1);

    WriteContext w;
    AnimationCurve back;
    FieldTraits<AnimationCurve>::Read(FieldTraits<AnimationCurve>::Write(c, w), back, ctx);
    // The wrap mode and the tangents have to survive the round trip as well as the times and
    // values.
    EXPECT_EQ(back, c);

    struct Bad {
        const char* json;
        const char* fault;
    };
    for (const Bad& bad : {
             Bad{R"([[0, 0], [1]])", "Templates/Bike.json: Bike: torqueCurve[1]: expected a key"},
             Bad{R"([[0, "x"]])", "Templates/Bike.json: Bike: torqueCurve[0]: expected a number"},
             Bad{R"({"keys": [], "postWrapMode": "bounce"})",
                 "Templates/Bike.json: Bike: torqueCurve.postWrapMode: unknown value \"bounce\""},
             Bad{R"({"keyz": []})", "Templates/Bike.json: Bike: torqueCurve.keyz: unknown field"},
             Bad{R"([{"value": 1}])", "torqueCurve[0]: a key needs a time and a value"},
             Bad{R"(3)", "torqueCurve: expected a curve"},
         }) {
        ReadContext bctx("Templates/Bike.json");
        bctx.location.objectPath = "Bike";
        bctx.location.field = "torqueCurve";
        // The field starts with a curve that is not empty, so a failed read that cleared or half
        // filled it would show.
        AnimationCurve kept = AnimationCurve::Linear(0, 0, 1, 1);
        FieldTraits<AnimationCurve>::Read(Json::parse(bad.json), kept, bctx);
        ASSERT_TRUE(bctx.Failed()) << bad.json;
        // This searches anywhere in the text, as the last two cases give only its tail.
        EXPECT_NE(bctx.Faults()[0].find(bad.fault), std::string::npos) << bctx.Faults()[0];
        EXPECT_EQ(kept, AnimationCurve::Linear(0, 0, 1, 1)) << "a bad curve leaves the field alone";
    }
}

}  // namespace
}  // namespace engine
