/*
 * Fixes the numeric rules of the float, vector, rotation and colour helpers with values that can
 * be worked out by hand. Rotations are built by Euler from degrees and read back through EulerZ,
 * EulerAngles or Angle, or by turning a vector. SmoothDamp keeps its velocity in a variable of the
 * caller, which has to be passed on from call to call and reset before a new motion; the tests
 * share nothing but the tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vectors.h"

namespace engine {
namespace {

constexpr float eps = 1e-4f;

TEST(Mathf, LerpsClampOrExtrapolate) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -0.5f), -5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // A falling range works too: (15 - 20) / (10 - 20) = 0.5.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);  // no span, no division by zero
    // The factor 2 is clamped to 1, so the result is the end value; the unclamped form below goes
    // on to twice the distance.
    const Vector3 v = Lerp(Vector3(0), Vector3(2, 4, 6), 2.0f);
    EXPECT_EQ(v, Vector3(2, 4, 6));
    EXPECT_EQ(LerpUnclamped(Vector2(0), Vector2(1, 2), 2.0f), Vector2(2, 4));
}

TEST(Mathf, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // The result lies above -180 and up to 180 inclusive: 0 to 540 is one full turn and 180, which
    // stays positive, while 0 to 181 becomes 181 - 360 = -179.
    for (const Case& c :
         {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{0, 540, 180},
          Case{-720, 90, 90}, Case{90, -270, 0}, Case{0, 181, -179}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, eps)
            << c.current << " -> " << c.target;
    }
    // The result keeps to 0..360 for negative input, where a plain remainder would give -1.
    EXPECT_NEAR(Mathf::Repeat(-1, 360), 359, eps);
    EXPECT_NEAR(Mathf::Repeat(720, 360), 0, eps);
    EXPECT_NEAR(Mathf::Repeat(3.5f, 1), 0.5f, eps);
    // Past the length it runs back: 2 - 1.25 = 0.75. After 2 it starts again.
    EXPECT_NEAR(Mathf::PingPong(1.25f, 1), 0.75f, eps);
    EXPECT_NEAR(Mathf::PingPong(2.25f, 1), 0.25f, eps);
    // The result is 350 + 0.5 * 20 = 360 and is not wrapped to 0, so a caller may get values
    // outside 0..360.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, eps);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, eps);
}

TEST(Mathf, MoveTowardsNeverPassesTheTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 5), 1);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -1, 0.3f), -0.3f);
    // The distance is 5, so a step of 1 gives 3/5 and 4/5: the limit is on the length, not on each
    // axis.
    EXPECT_EQ(MoveTowards(Vector3(0), Vector3(3, 4, 0), 1), Vector3(0.6f, 0.8f, 0));
    EXPECT_EQ(MoveTowards(Vector3(0), Vector3(3, 4, 0), 10), Vector3(3, 4, 0));
}

TEST(Mathf, SmoothDampArrivesWithoutOvershootAndHonoursMaxSpeed) {
    float x = 0, v = 0;
    float highest = 0;
    // 300 steps of 0.02 s are 6 s, twenty times the smoothing time of 0.3. The highest value is
    // tracked because an overshoot on the way would not show in the final one.
    for (int i = 0; i < 300; ++i) {
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 0.02f);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    EXPECT_LE(highest, 10.0f);

    // Capped at 2 units a second: one second covers at most about 2 units.
    x = 0, v = 0;
    // 50 steps of 0.02 s make one second. The lower bound below leaves room for getting up to
    // speed and still shows that the cap is nearly reached.
    for (int i = 0; i < 50; ++i)
        x = Mathf::SmoothDamp(x, 100, v, 0.1f, 2.0f, 0.02f);
    EXPECT_LE(x, 2.05f);
    EXPECT_GT(x, 1.5f);

    // The vector form caps the length of the motion, so a diagonal is no faster.
    Vector2 p(0), pv(0);
    for (int i = 0; i < 50; ++i)
        p = SmoothDamp(p, Vector2(100, 100), pv, 0.1f, 2.0f, 0.02f);
    // With a cap on each axis the diagonal would cover about 2.8.
    EXPECT_LE(glm::length(p), 2.05f);
    EXPECT_NEAR(p.x, p.y, eps);

    Vector3 q(5, 0, 0), qv(0);
    for (int i = 0; i < 400; ++i)
        q = SmoothDamp(q, Vector3(0, 1, 0), qv, 0.2f, 0.02f);
    EXPECT_NEAR(glm::length(q - Vector3(0, 1, 0)), 0, 1e-3f);

    // A zero frame delta moves nothing and produces no NaN.
    x = 3, v = 1;
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 0.0f);
    // The velocity must stay finite too, since it is fed into the next call and would spoil every
    // later step.
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(v));
    EXPECT_NEAR(x, 3, eps);
}

TEST(Rotation, EulerZReadsInZeroTo360) {
    for (const auto& [given, read] : {std::pair{-90.0f, 270.0f},
                                      {450.0f, 90.0f},
                                      {0.0f, 0.0f},
                                      {359.0f, 359.0f},
                                      {-360.0f, 0.0f}}) {
        EXPECT_NEAR(EulerZ(Euler(0, 0, given)), read, 1e-3f) << given;
    }
    // The Z angle alone is exactly the Z of the three, straight up and down included.
    for (const Vector3& r : {Vector3(30, 40, 50), Vector3(-170, 5, 300), Vector3(90, 20, 70),
                             Vector3(-90, 0, 10), Vector3(0, 180, -45)}) {
        // Both readers have to cope with the scaled quaternion in the same way. The angles of 90
        // and -90 about X are the poles, where the other two axes line up and Z needs a rule of
        // its own.
        const Quaternion q = Euler(r.x, r.y, r.z) * 1.5f;  // not of unit length
        // The comparison is exact, so a change to the arithmetic of one reader has to be made in
        // the other.
        EXPECT_EQ(EulerZ(q), EulerAngles(q).z) << r.x << " " << r.y << " " << r.z;
    }
    const Vector3 e = EulerAngles(Euler(30, 40, 50));
    EXPECT_NEAR(e.x, 30, 1e-3f);
    EXPECT_NEAR(e.y, 40, 1e-3f);
    EXPECT_NEAR(e.z, 50, 1e-3f);
}

TEST(Rotation, FromToTakesTheShortestArc) {
    const Vector3 x(1, 0, 0), y(0, 1, 0);
    const Quaternion q = FromToRotation(x, y);
    EXPECT_NEAR(glm::length(q * x - y), 0, eps);
    EXPECT_NEAR(Angle(q, IdentityRotation()), 90, 1e-3f);
    // Lengths do not matter.
    EXPECT_NEAR(glm::length(FromToRotation(x * 5.0f, y * 0.1f) * x - y), 0, eps);
    // Opposite directions: a half turn that maps one onto the other.
    const Quaternion flip = FromToRotation(x, -x);
    EXPECT_NEAR(glm::length(flip * x + x), 0, eps);
    // Opposite vectors have a zero cross product, so the turning axis must come from elsewhere.
    // Trying both x and y catches a fallback axis that happens to lie along one of them.
    const Quaternion flipY = FromToRotation(y, -y);
    EXPECT_NEAR(glm::length(flipY * y + y), 0, eps);
    // Nothing to turn: identity.
    EXPECT_EQ(FromToRotation(Vector3(0), y), IdentityRotation());
}

TEST(Rotation, SlerpGoesTheShortWayAndClamps) {
    // These are 20 degrees apart through 0, so halfway is 0; the long way round would give 180.
    const Quaternion a = Euler(0, 0, 10), b = Euler(0, 0, 350);
    EXPECT_NEAR(Angle(Slerp(a, b, 0.5f), IdentityRotation()), 0, 1e-2f);
    // q and -q are one rotation: still the short way.
    EXPECT_NEAR(Angle(Slerp(a, -b, 0.5f), IdentityRotation()), 0, 1e-2f);
    // The factor 2 is clamped, so the result is b. Unclamped, as below, 20 degrees become 40.
    EXPECT_NEAR(Angle(Slerp(a, b, 2.0f), b), 0, 1e-2f);
    EXPECT_NEAR(EulerZ(SlerpUnclamped(Euler(0, 0, 0), Euler(0, 0, 20), 2.0f)), 40, 1e-2f);
    EXPECT_NEAR(EulerZ(RotateTowards(Euler(0, 0, 0), Euler(0, 0, 90), 30)), 30, 1e-2f);
    // Only 20 degrees are left, less than the step of 30, so the turn stops at the target.
    EXPECT_NEAR(EulerZ(RotateTowards(Euler(0, 0, 0), Euler(0, 0, 20), 30)), 20, 1e-2f);
}

TEST(Color, BlendsPerChannel) {
    const Color from(0, 0.5f, 1, 0), to(1, 0.5f, 0, 1);
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(from, to, 3.0f), to);
    EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
    // Neither the factor nor the channels are clamped: red is 0 + 2 * 1 = 2 and blue is 1 + 2 * -1
    // = -1.
    EXPECT_EQ(Color::LerpUnclamped(from, to, 2.0f), Color(2, 0.5f, -1, 2));
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0.5f),
              Color(0.5f, 0.25f, 0.25f, 0.5f));
    // Scaling by a number takes alpha along: 0.8 becomes 0.4.
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.8f) * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Color(1, 1, 1, 1) - Color(0.25f, 0.5f, 0.75f, 1), Color(0.75f, 0.5f, 0.25f, 0));
    EXPECT_EQ(Color::Red().WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
}

}  // namespace
}  // namespace engine
