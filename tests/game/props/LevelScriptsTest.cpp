// The small level scripts on the gadgets scene: contact relays that fire once or on every
// contact, a health bar floating over its target, and a scrolling texture.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/ColliderEventSender.h"
#include "game/props/MoveTexture.h"
#include "game/props/Piston.h"
#include "game/props/WorldHealthbar.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

// Each test loads the gadgets scene afresh and drives its scripts through balls dropped on the
// pressure plate, through direct calls, or just by letting time run. Load finds the plate and the
// health bar and must succeed before either is used. A contact on the plate goes out through its
// collisionEvent list: one test replaces that list to count the calls, another keeps the scene's
// own list to reach the piston and the bar.
struct GadgetScene : propstest::PropScene {
    game::ColliderEventSender* plate = nullptr;
    game::WorldHealthbar* bar = nullptr;

    bool Load() {
        if (!PropScene::Load("gadgets")) return false;
        plate = Get<game::ColliderEventSender>("PressurePlate");
        bar = Get<game::WorldHealthbar>("Healthbar");
        return plate != nullptr && bar != nullptr;
    }
    // Drops a ball on `layer` onto the plate, lets it bounce off, n times.
    void DropOnPlate(int layer, int times) {
        for (int i = 0; i < times; ++i) {
            engine::Rigidbody* ball = propstest::PropScene::Ball(
                plate->GetTransform().Position() + engine::Vector3(0, 0.8f, 0), layer, true);
            RunSeconds(0.6f);
            // The ball is removed and a frame run before the next one appears at the same spot, so
            // each drop is a contact of its own.
            engine::Object::Destroy(&ball->GetGameObject());
            Frames(1);
        }
    }
};

TEST(LevelScripts, ASingleSenderFiresOnceAReusableOneOnEveryContactOfItsLayers) {
    struct Case {
        game::ColliderEventType type;
        int layer;
        int fired;
    };
    // Three balls fall in each case: the single sender fires for the first alone, the reusable one
    // for all three, and a ball on the props layer never counts.
    for (const Case c : {Case{game::ColliderEventType::single, propstest::stickmanLayer, 1},
                         Case{game::ColliderEventType::reusable, propstest::stickmanLayer, 3},
                         Case{game::ColliderEventType::reusable, propstest::propsLayer, 0}}) {
        GadgetScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        scene.plate->eventType = c.type;
        // A handler nothing answers: every call is logged.
        scene.plate->collisionEvent = {
            {engine::Ref<engine::GameObject>(&scene.plate->GetGameObject()), "Nothing", 0.0f}};
        engine::LogCapture log;
        scene.DropOnPlate(c.layer, 3);
        // An exact count, so a ball that fired the plate twice within its 0.6 seconds would fail
        // the test too.
        EXPECT_EQ(log.Count("PressurePlate: nothing handles \"Nothing\""), c.fired)
            << static_cast<int>(c.type) << " " << c.layer;
    }
}

TEST(LevelScripts, ThePlateSetsOffThePistonAndDrainsTheHealthBar) {
    GadgetScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    auto* piston = engine::FindObjectOfType<game::Piston>();
    ASSERT_NE(piston, nullptr);
    // Lets the piston's cool-down from the start of the level pass, or the ball's touch could be
    // ignored.
    scene.RunSeconds(0.6f);
    scene.DropOnPlate(propstest::stickmanLayer, 1);
    EXPECT_EQ(scene.plate->progress, game::ColliderEventProgress::used);
    EXPECT_TRUE(piston->IsUsed());
    // The target changes with the contact, while the shown value glides after it and is checked a
    // second later.
    EXPECT_FLOAT_EQ(scene.bar->targetValue, 0.25f);
    scene.RunSeconds(1.0f);
    // Once smoothing has ended, the value need only lie within percistence of the target, not
    // exactly on it.
    EXPECT_NEAR(scene.bar->value, 0.25f, scene.bar->percistence);
    EXPECT_FALSE(scene.bar->IsSmoothing());
}

TEST(LevelScripts, TheHealthBarFloatsOverItsTargetAndShowsItsFillAsItsWidth) {
    GadgetScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    game::WorldHealthbar& bar = *scene.bar;
    // Taken before the fill changes, because SetValueHard shrinks the x scale and both the width
    // and the position below are measured against the full size.
    const engine::Vector3 full = bar.GetTransform().LocalScale();
    // A value above the range is clamped: 1.5 becomes a target of 1.
    bar.SetValue(1.5f);
    EXPECT_FLOAT_EQ(bar.targetValue, 1.0f);
    // Takes effect without a frame in between: a fill of 0.5 halves the width and leaves the
    // height alone.
    bar.SetValueHard(0.5f);
    EXPECT_FLOAT_EQ(bar.GetTransform().LocalScale().x, 0.5f * full.x);
    EXPECT_FLOAT_EQ(bar.GetTransform().LocalScale().y, full.y);
    // Its left end sits at the target plus the offset, less half the bar's full size.
    engine::Transform& target = *bar.followTarget;
    target.SetPosition(target.Position() + engine::Vector3(2.0f, 1.0f, 0.0f));
    scene.Frames(1);
    // Half of the full size is subtracted even though the bar is now half filled, so its left end
    // stays put as the fill shrinks.
    const engine::Vector3 expected = target.Position() + bar.followOffset - 0.5f * full;
    EXPECT_NEAR(glm::length(bar.GetTransform().Position() - expected), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(bar.healthbarBackground->Position() - expected), 0.0f, 1e-4f);
    bar.ShowHealthbar(false);
    EXPECT_FALSE(bar.aboveSpriteRenderer->IsEnabled());
    EXPECT_FALSE(bar.belowSpriteRenderer->IsEnabled());
}

TEST(LevelScripts, TheBeltsTextureScrollsAtItsSpeed) {
    GadgetScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    auto* belt = engine::FindObjectOfType<game::MoveTexture>();
    ASSERT_NE(belt, nullptr);
    const float before = belt->Offset();
    scene.RunSeconds(1.0f);
    // Compared as a difference, so any scrolling before the measured second does not matter.
    EXPECT_NEAR(belt->Offset() - before, belt->speed * 1.0f, 1e-3f);
    const auto* mesh = belt->GetGameObject().GetComponent<engine::MeshRenderer>();
    // The renderer's material must carry the same offset, along x only.
    EXPECT_FLOAT_EQ(mesh->material.mainTextureOffset.x, belt->Offset());
    EXPECT_FLOAT_EQ(mesh->material.mainTextureOffset.y, 0.0f);
}

}  // namespace
