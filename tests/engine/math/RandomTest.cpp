/*
 * Checks that seeded random draws repeat, that ranges keep to their ends and that points on the
 * unit shapes have the right length. Every test seeds with a fixed number, so a failing run can be
 * repeated, and bounds are judged over many draws instead of against stored values.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.Value();
        EXPECT_EQ(x, b.Value());
        differs = differs || x != c.Value();
    }
    EXPECT_TRUE(differs);

    Random::InitState(7);
    // Each draw moves the shared state on, so the replay below has to make the same calls in the
    // same order.
    const int first = Random::Range(0, 1000000);
    const float second = Random::Value();
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(Random::Value(), second);
}

TEST(Random, IntegerRangesExcludeTheTopFloatRangesStayInside) {
    RandomGenerator r(1);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i)
        seen.insert(r.Range(-1, 2));
    // With 10000 draws over three values, equality shows both that 2 is left out and that -1, 0
    // and 1 all turn up.
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or backward integer range gives its first argument.
    EXPECT_EQ(r.Range(5, 2), 5);
    // The full span of int does not overflow.
    for (int i = 0; i < 100; ++i) {
        const int v = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(v, std::numeric_limits<int>::max());
    }

    float low = 1, high = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        low = std::min(low, v - 2.0f);
        high = std::max(high, v - 2.0f);
        const float u = r.Range(5.0f, 2.0f);  // given backwards: still between the two
        ASSERT_GE(u, 2.0f);
        ASSERT_LE(u, 5.0f);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
    RandomGenerator r(3);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(glm::length(r.InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
        ASSERT_NEAR(glm::length(r.Rotation()), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
