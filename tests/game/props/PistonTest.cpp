// Pistons on their scene: a touch on the head punches it out, it returns by itself three seconds
// later (deaf to touches meanwhile), and it can be fired again once its cool-down has passed.
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "game/props/Piston.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

struct PistonScene : propstest::PropScene {
    game::Piston* piston = nullptr;

    bool Load() {
        if (!PropScene::Load("piston")) return false;
        piston = Get<game::Piston>("Floor Piston");
        // The stickman waits above the floor piston: out of its way until a test throws it.
        director->Throw({-5.0f, 3.0f, 0.0f}, 0.0f, engine::Vector3(0.0f));
        // Past the first cool-down from the start of the level.
        RunSeconds(0.6f);
        return piston != nullptr;
    }
    // How far the head stands out from the base along the slide.
    float Extension() const { return piston->pistonJoint->CurrentPosition().y; }
};

TEST(Piston, ItFiresCoolsDownAndFiresAgain) {
    PistonScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    game::Piston& p = *scene.piston;
    const float reach = p.targetExtensionLength;
    p.OnPistonHeadCollision();
    EXPECT_TRUE(p.IsAutoReturning());
    scene.RunSeconds(1.0f);
    EXPECT_NEAR(scene.Extension(), reach, 0.1f) << "out";
    scene.RunSeconds(2.2f);
    EXPECT_FALSE(p.IsAutoReturning());
    scene.RunSeconds(1.0f);
    EXPECT_NEAR(scene.Extension(), p.startExtensionLength, 0.1f) << "back by itself";
    p.OnPistonHeadCollision();
    scene.RunSeconds(1.0f);
    EXPECT_NEAR(scene.Extension(), reach, 0.1f) << "out again";
    // The rod spans base to head.
    const float span = glm::length(p.pistonHeadT->Position() - p.pistonBaseT->Position());
    EXPECT_NEAR(p.pistonRodT->LocalScale().x, span, 1e-3f);
}

TEST(Piston, TouchesWithinTheCoolDownOrDuringTheReturnAreIgnored) {
    struct Case {
        bool autoReturn;
        float secondTouchAfter;
        bool extendsAgain;
    };
    for (const Case c : {Case{false, 0.3f, false}, Case{false, 0.6f, true}, Case{true, 1.5f, false},
                         Case{true, 3.5f, true}}) {
        PistonScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        game::Piston& p = *scene.piston;
        p.autoReturnAfterExtension = c.autoReturn;
        p.OnPistonHeadCollision();
        const float first = p.LastExtendTime();
        scene.RunSeconds(c.secondTouchAfter);
        // Without the auto-return, pull it back by hand, so a second extension shows.
        p.ExtendPiston(false);
        p.OnPistonHeadCollision();
        EXPECT_EQ(p.LastExtendTime() > first, c.extendsAgain)
            << c.autoReturn << " " << c.secondTouchAfter;
    }
}

TEST(Piston, AStickmanLandingOnTheHeadIsPunchedUp) {
    PistonScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    const engine::Vector3 head = scene.piston->pistonHeadT->Position();
    scene.director->Throw(head + engine::Vector3(0.0f, 1.2f, 0.0f), 0.0f, {0.0f, -1.0f, 0.0f});
    float highest = 0.0f;
    bool fired = false;
    for (int i = 0; i < 120; ++i) {
        scene.Frames(1);
        fired = fired || scene.piston->IsAutoReturning();
        highest = std::max(highest, scene.Limb("spine0")->GetTransform().Position().y);
    }
    EXPECT_TRUE(fired) << "the head's contact relay fired the piston";
    EXPECT_GT(highest, head.y + scene.piston->targetExtensionLength) << "carried up and beyond";
    EXPECT_TRUE(scene.AllFinite());
}

}  // namespace
