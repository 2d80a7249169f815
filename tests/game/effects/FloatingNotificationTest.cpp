/*
 * Drives floating icons inside a running level and checks their fade, their label, the line drawn
 * to a target and what a target moving away does to them. The tests summon a note through the
 * effects manager, advance the engine by frames or seconds, then read the note's public fields. A
 * note ends by itself, so the tests hold it in an engine::Ref and ask whether it is living instead
 * of keeping a raw pointer that could dangle.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "game/effects/EffectsTestKit.h"
#include "game/effects/FloatingInGameNotification.h"

using game::FloatingInGameNotification;
using game::TargetRelativeOffset;

namespace {

// The "Fracture" icon from content: alpha up over the first tenth, held, down over the last
// quarter of 1.5 s; a line of scale 0.06 × 1 leaving 0.2 below the icon; following on.
struct FloatingNotificationTest : effectstest::EffectsFixture {
    FloatingNotificationTest() {
        // The scene comes first, so the target is created in the level that is already running.
        EnterScene(level);
        targetObject = engine::GameObject::Create("Limb");
    }
    // The target offset is zero in world axes, so the line ends at the target's own position. A
    // null target is allowed and gives a note without anything to point at.
    FloatingInGameNotification* Summon(engine::Transform* target, engine::Vector3 at = {0, 0, 0}) {
        return Effects().SummonFloatingIcon("Fracture", target, at, {0, 0, 0},
                                            TargetRelativeOffset::world);
    }
    static bool Living(const engine::Ref<FloatingInGameNotification>& n) { return n.IsLiving(); }
    engine::GameObject* targetObject = nullptr;
};

TEST_F(FloatingNotificationTest, WithoutATargetItOnlyFadesAndGoesAfterItsCurveTime) {
    // An unknown icon name gives null rather than an empty note.
    EXPECT_EQ(Effects().SummonFloatingIcon("NoSuchIcon", nullptr, {}, {}, {}), nullptr);
    engine::Ref<FloatingInGameNotification> note(Summon(nullptr, {2, 3, 0}));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetTransform().Position(), engine::Vector3(2, 3, 0));
    EXPECT_EQ(note->startLineSize, engine::Vector3(0.06f, 1, 1));
    auto* iconSprite = note->icon->GetGameObject().GetComponent<engine::SpriteRenderer>();
    // 0.75 s is the middle of the 1.5 s curve, in the held part.
    RunSeconds(0.75f);
    EXPECT_NEAR(iconSprite->color.a, 1.0f, 0.05f);
    EXPECT_NEAR(note->lineSr->color.a, 1.0f, 0.05f) << "every sprite of it fades together";
    EXPECT_NEAR(iconSprite->color.r, 1.0f, 1e-6f) << "only the alpha changes";
    // Now at 1.35 s. The fall began at 1.125 s, so 0.225 of its 0.375 s have passed and a straight
    // fall would leave about 0.4.
    RunSeconds(0.6f);
    EXPECT_LT(iconSprite->color.a, 0.6f);
    EXPECT_TRUE(Living(note));
    // 1.55 s in total, just past the end of the curve.
    RunSeconds(0.2f);
    EXPECT_FALSE(Living(note));
}

// The money note of a fracture carries words: they are written on it and fade with its sprites.
TEST_F(FloatingNotificationTest, ANotesWordsAreWrittenOnItAndFadeWithIt) {
    engine::Ref<FloatingInGameNotification> note(
        Effects().SummonFloatingIcon("FractureMoney", &targetObject->GetTransform(), {0, 1.4f, 0},
                                     {0, 0, 0}, TargetRelativeOffset::world));
    ASSERT_TRUE(note);
    ASSERT_TRUE(note->label);
    note->SetLabel("+12 $");
    EXPECT_EQ(note->label->text, "+12 $");
    auto* badge = note->icon->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(badge, nullptr);
    // The steps add up to 0.05, 0.85 and 1.4 s: while rising, while held and while falling, which
    // starts at 1.28 s.
    for (const float seconds : {0.05f, 0.8f, 0.55f}) {
        RunSeconds(seconds);
        EXPECT_NEAR(note->label->color.a, badge->color.a, 1e-6f) << "words and badge together";
    }
    EXPECT_LT(note->label->color.a, 0.9f) << "fading over the last fifth of 1.6 s";
    RunSeconds(0.3f);
    EXPECT_FALSE(Living(note));
}

TEST_F(FloatingNotificationTest, TheLineRunsFromTheIconsAnchorToTheTarget) {
    targetObject->GetTransform().SetPosition({2, -1, 0});
    engine::Ref<FloatingInGameNotification> note(Summon(&targetObject->GetTransform()));
    ASSERT_TRUE(note);
    // One frame lets the note lay its line towards the target before it is measured.
    engine.Frame(1.0f / 60.0f);
    const engine::Vector3 anchor(0, -0.2f, 0);
    // From (0, -0.2) to (2, -1) is (2, -0.8), about 2.15 long, with its middle at (1, -0.6). The
    // line stretches along its own y, so y takes the length and x keeps its width.
    const engine::Vector3 d = engine::Vector3(2, -1, 0) - anchor;
    EXPECT_NEAR(note->lineSr->size.y, glm::length(d), 1e-4f);
    EXPECT_NEAR(note->lineSr->size.x, 1.0f, 1e-6f);
    EXPECT_LT(glm::length(note->line->Position() - (anchor + d * 0.5f)), 1e-4f);
    EXPECT_LT(glm::length(note->line->Up() - glm::normalize(d)), 1e-4f);
}

TEST_F(FloatingNotificationTest, ALocalOffsetRidesOnTheTargetsTurnAndScale) {
    targetObject->GetTransform().SetPosition({1, 1, 0});
    targetObject->GetTransform().SetRotation(engine::Euler(0, 0, 90));
    targetObject->GetTransform().SetLocalScale({2, 2, 1});
    engine::Ref<FloatingInGameNotification> note(
        Effects().SummonFloatingIcon("Fracture", &targetObject->GetTransform(), {0, 0, 0},
                                     {0.5f, 0, 0}, TargetRelativeOffset::local));
    ASSERT_TRUE(note);
    engine.Frame(1.0f / 60.0f);
    // (0.5, 0) scaled by 2 and turned a quarter: one unit above the target, at (1, 2).
    const engine::Vector3 d = engine::Vector3(1, 2, 0) - engine::Vector3(0, -0.2f, 0);
    // The line spans (1, 2.2), about 2.42. The same offset taken in world axes would end at (1.5,
    // 1) and give about 1.92.
    EXPECT_NEAR(note->lineSr->size.y, glm::length(d), 1e-4f);
}

TEST_F(FloatingNotificationTest, ARunawayTargetEndsItWhenFollowingIsOffAndPullsItWhenOn) {
    engine::Ref<FloatingInGameNotification> stays(Summon(&targetObject->GetTransform()));
    engine::Ref<FloatingInGameNotification> follows(Summon(&targetObject->GetTransform()));
    ASSERT_TRUE(stays);
    ASSERT_TRUE(follows);
    // The two notes share a target and differ in this flag alone, so the same movement shows both
    // outcomes.
    stays->enableFollowingTarget = false;

    // Step by step away along x: the line from the anchor (0, -0.2) passes 3 units at x ≈ 2.99.
    for (int step = 1; step <= 29; ++step) {
        // The last step is x = 2.9, where the line is about 2.91 long; the jump to 3.1 below makes
        // it about 3.11.
        const float x = 0.1f * static_cast<float>(step);
        targetObject->GetTransform().SetPosition({x, 0, 0});
        engine.Frame(1.0f / 60.0f);
        ASSERT_TRUE(Living(stays)) << "still within reach at x = " << x;
    }
    targetObject->GetTransform().SetPosition({3.1f, 0, 0});
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(Living(stays)) << "gone in the frame the line grew too long";

    ASSERT_TRUE(Living(follows));
    targetObject->GetTransform().SetPosition({8, 0, 0});
    RunSeconds(1.0f);
    ASSERT_TRUE(Living(follows));
    // The distance is taken from the icon, not from the anchor 0.2 below it. Along x the two
    // differ by less than 0.01, well inside the tolerance.
    const float reach = glm::length(engine::Vector3(8, 0, 0) - follows->icon->Position());
    EXPECT_NEAR(reach, 3.0f, 0.1f) << "the icon was pulled to the end of its leash";
}

}  // namespace
