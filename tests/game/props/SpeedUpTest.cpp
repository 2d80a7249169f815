// The speed-up zone on its scene: bodies inside slower than the cap are pushed along the zone's
// own right axis every physics step; bodies at the cap or faster cross it unpushed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/time/Time.h"
#include "game/props/SpeedUp.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

struct SpeedUpScene : propstest::PropScene {
    game::SpeedUp* zone = nullptr;

    bool Load() {
        if (!PropScene::Load("speedup")) return false;
        zone = engine.FindObjectOfType<game::SpeedUp>();
        return zone != nullptr;
    }
    // Read afresh from the collider's transform, so it follows the zone when a test turns it.
    engine::Vector3 Centre() const { return zone->zoneCollider->GetTransform().Position(); }
};

TEST(SpeedUp, ABodyInsideIsPushedEveryStepAlongTheZonesRightAxis) {
    struct Case {
        float turn;  // of the zone about Z, degrees
        engine::Vector3 along;
    };
    // A quarter turn about Z carries the right axis from (1, 0, 0) to (0, 1, 0); a push fixed to
    // world X would pass the first case and fail the second.
    for (const Case c : {Case{0.0f, {1, 0, 0}}, Case{90.0f, {0, 1, 0}}}) {
        SpeedUpScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        scene.zone->GetTransform().SetRotation(engine::Euler(0.0f, 0.0f, c.turn));
        engine::Rigidbody* ball = propstest::PropScene::Ball(scene.Centre(), propstest::propsLayer);
        // The ball enters the zone during this frame. The starting velocity is read after it, so
        // the measurement covers steady pushing and not the entry.
        scene.Frames(1);
        // A few steps of acceleration at `force`, whatever the ball's mass.
        const engine::Vector3 v0 = ball->Velocity();
        const float t0 = engine::Time::FixedTime();
        scene.Frames(6);
        // Frames and physics steps do not line up: six frames of 1/60 second are 0.1 seconds,
        // nominally five steps of 0.02, but leftover time can shift the count. It is taken from
        // the fixed clock, and rounding removes float error.
        const float steps = std::round((engine::Time::FixedTime() - t0) / 0.02f);
        const engine::Vector3 dv = ball->Velocity() - v0;
        // Mass does not appear in the expected gain because the force acts as an acceleration.
        // Over five steps the gain is a tenth of `force`.
        EXPECT_NEAR(glm::dot(dv, c.along), scene.zone->force * 0.02f * steps, 1e-3f) << c.turn;
        // Taking away the part along the axis leaves any sideways push, which must be nil; the
        // ball floats, so gravity adds nothing.
        EXPECT_NEAR(glm::length(dv - glm::dot(dv, c.along) * c.along), 0.0f, 1e-4f);
    }
}

TEST(SpeedUp, BodiesAtTheCapOrFasterCrossUnpushed) {
    struct Case {
        float speed;
        bool pushed;
    };
    // The values on either side of 20 pin the comparison as strict: exactly at the cap counts as
    // too fast.
    for (const Case c : {Case{19.9f, true}, Case{20.0f, false}, Case{25.0f, false}}) {
        SpeedUpScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        ASSERT_FLOAT_EQ(scene.zone->maxRbVelocityMagnitude, 20.0f);
        // Moving across the zone, not along its push.
        engine::Rigidbody* ball = propstest::PropScene::Ball(
            scene.Centre() + engine::Vector3(0, -0.5f, 0), propstest::propsLayer);
        // All the starting speed is on Y, so any X velocity must come from the zone. Starting half
        // a unit low leaves room to cross: at 25 units per second, three frames cover 1.25 units.
        ball->SetVelocity({0.0f, c.speed, 0.0f});
        scene.Frames(3);
        EXPECT_EQ(ball->Velocity().x > 1e-3f, c.pushed) << c.speed;
    }
}

TEST(SpeedUp, TheThrownStickmanLeavesTheZoneFasterThanItCame) {
    SpeedUpScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    scene.director->Throw({1.5f, 0.6f, 0.0f}, -90.0f, {6.0f, 0.5f, 0.0f});
    const float right = scene.Centre().x + 3.0f;
    // Asserted, so a stickman that does not get clear within four seconds ends the test before its
    // speed is judged.
    ASSERT_TRUE(scene.RunUntil(
        [&] { return scene.Limb("spine0")->GetTransform().Position().x > right; }, 4.0f));
    EXPECT_GT(scene.Limb("spine0")->rb->Velocity().x, 9.0f);
}

TEST(SpeedUp, ItsArrowsLightUpOneAfterTheOther) {
    SpeedUpScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    const game::SpeedUp& z = *scene.zone;
    // Gives the highest index showing the second colour, or -1 when no arrow shows it.
    const auto lit = [&] {
        int at = -1;
        for (size_t i = 0; i < z.arrows.size(); ++i)
            if (z.arrows[i]->color == z.arrowColor2) at = static_cast<int>(i);
        return at;
    };
    int seen = 0;
    int last = -1;
    for (int i = 0; i < 60 * 3; ++i) {
        scene.Frames(1);
        const int now = lit();
        // An arrow that stays lit over several frames counts once, and frames with none lit are
        // passed over. Starting from -1 makes the first expected index 0; with three arrows, index
        // 2 would be followed by (2 + 1) % 3 = 0.
        if (now >= 0 && now != last) {
            EXPECT_EQ(now, (last + 1) % z.arrowsCount) << "in order";
            ++seen;
        }
        if (now >= 0) last = now;
    }
    EXPECT_GE(seen, 2 * z.arrowsCount) << "swept twice in three seconds";
}

}  // namespace
