/*
 * Checks that tweens bring objects and interface elements to their targets, and that easing curves
 * hold at both ends. Time passes only through the fixture's frames of a sixtieth of a second, so
 * durations turn into frame counts. Results are read from the transform, the completion callback
 * and the tween system's count.
 */
#include "engine/ui/MoveTween.h"

#include "engine/time/Time.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {
using engine::Ease;
using engine::GameObject;
using engine::Vector3;

class MoveTween : public uitest::UiFixture {};

TEST_F(MoveTween, EndsExactlyOnTheTargetAfterItsDuration) {
    GameObject* go = GameObject::Create("Strip");
    go->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    bool done = false;
    auto tween =
        engine::Tween::Move(*go, {7.3f, -4.1f, 0.0f}, 0.7f,
                            {.ease = Ease::out_back, .onComplete = [&done] { done = true; }});
    float peak = 0.0f;
    // At 60 frames a second, 0.7 s is 42 frames: after 41 the tween must still run, and two more
    // carry it past the end with a frame to spare for rounding.
    for (int i = 0; i < 41; ++i) {
        Frames(1);
        peak = std::max(peak, go->GetTransform().Position().x);
    }
    EXPECT_FALSE(done);
    Frames(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(go->GetTransform().Position(), Vector3(7.3f, -4.1f, 0.0f));
    EXPECT_GT(peak, 7.3f + 0.3f);  // out_back overshoots by about a tenth of the way
}

TEST_F(MoveTween, IgnoringTheTimeScaleRunsInRealTime) {
    GameObject* scaled = GameObject::Create("Scaled");
    GameObject* real = GameObject::Create("Real");
    engine::Time::SetTimeScale(0.0f);
    engine::Tween::Move(*scaled, {10, 0, 0}, 0.5f);
    engine::Tween::Move(*real, {10, 0, 0}, 0.5f, {.ignoreTimeScale = true});
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(real->GetTransform().Position().x, 10.0f);
    EXPECT_FLOAT_EQ(scaled->GetTransform().Position().x, 0.0f);
    EXPECT_TRUE(engine::TweenSystem::Current().IsTweening(*scaled));
    engine::TweenSystem::Current().Cancel(*scaled);
    // Zero here also shows that the finished real-time tween left the system by itself, since only
    // the scaled one was cancelled.
    EXPECT_EQ(engine::TweenSystem::Current().Count(), 0);
}

TEST_F(MoveTween, AdditiveTweensAddUpWithOtherMovement) {
    GameObject* go = GameObject::Create("Strip");
    go->GetTransform().SetPosition({100, 0, 0});
    engine::Tween::Move(*go, {-30, 0, 0}, 0.5f, {.ease = Ease::out_back, .additive = true});
    engine::Tween::Move(*go, {0, 12, 0}, 0.2f, {.ease = Ease::in_out_sine, .additive = true});
    Frames(10);
    // Ten frames are about 0.17 s, so both tweens are still running when this edit lands. All
    // three movements must survive: x ends at 100 - 30 + 5 = 75.
    go->GetTransform().SetPosition(go->GetTransform().Position() + Vector3(5, 0, 0));  // a drag
    RunFor(0.6f);
    EXPECT_NEAR(go->GetTransform().Position().x, 75.0f, 1e-3f);
    EXPECT_NEAR(go->GetTransform().Position().y, 12.0f, 1e-4f);
}

TEST_F(MoveTween, AnchoredPositionOfAnElementAndADestroyedTarget) {
    GameObject* e = Element("Panel", {0, 0}, {100, 100});
    engine::Tween::Move(*e, {300, 200, 0}, 0.25f,
                        {.ease = Ease::out_quad, .space = engine::TweenSpace::anchored_position});
    RunFor(0.3f);
    EXPECT_EQ(e->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              engine::Vector2(300, 200));
    EXPECT_NEAR(e->GetTransform().Position().x, 300.0f, 1e-3f);

    bool completed = false;
    engine::Tween::Move(*e, {0, 0, 0}, 0.25f, {.onComplete = [&completed] { completed = true; }});
    // The target goes before its tween finishes, so the tween must be dropped without calling
    // onComplete.
    engine::Object::Destroy(e);
    RunFor(0.3f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine::TweenSystem::Current().Count(), 0);
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
    // The loop stops at out_elastic, so a curve declared after it would go unchecked. Time 2 must
    // clamp to the end value, and 0.9999 catches a curve that jumps there.
    for (int e = 0; e <= static_cast<int>(Ease::out_elastic); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(engine::Evaluate(ease, 2.0f), 1.0f) << e;
        EXPECT_NEAR(engine::Evaluate(ease, 0.9999f), 1.0f, 0.01f) << e;
    }
    EXPECT_GT(engine::Evaluate(Ease::out_back, 0.7f), 1.0f);
    EXPECT_LT(engine::Evaluate(Ease::in_back, 0.2f), 0.0f);
}

}  // namespace
