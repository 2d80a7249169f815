// Every prop scene as the headless runner plays it by name, with the stickman thrown at 60 units
// per second; and props destroyed while a routine of theirs still runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/Resources.h"
#include "game/props/BowTarget.h"
#include "game/props/GiantCage.h"
#include "game/props/Level10Water.h"
#include "game/props/Piston.h"
#include "game/props/SoccerBall.h"
#include "game/props/SpeedUp.h"
#include "game/props/StickmanPyramid.h"
#include "tests/game/props/PropsTestKit.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

const char* const thrownScenes[] = {"dartboard", "football", "hoop",   "slamdunk", "rings",
                                    "fire",      "barrels",  "piston", "speedup",  "giant",
                                    "bowling",   "pyramid",  "gadgets"};

TEST(PropRobustness, TheRunnerPlaysEveryPropSceneByNameWithAStickmanThrownAtSixty) {
    for (const char* name : thrownScenes) {
        const scenetest::RunResult run = scenetest::RunWreckway(
            std::string("--headless --scene props-") + name + " --frames 360 --launch-speed 60");
        ASSERT_EQ(run.exitCode, 0) << name;
        const nlohmann::json s = scenetest::LastLine(run.output);
        ASSERT_TRUE(s.is_object()) << name << ": " << run.output;
        EXPECT_EQ(s["scene"], std::string("props-") + name);
        EXPECT_EQ(s["launched"], true) << name;
        EXPECT_EQ(s["non_finite"], 0) << name;
        EXPECT_EQ(s["errors"], 0) << name;
    }
}

TEST(PropRobustness, TheHeadOnSceneRunsByNameAndItsSecondVehicleWaitsForTheGas) {
    const scenetest::RunResult run =
        scenetest::RunWreckway("--headless --scene props-headon --frames 120");
    const nlohmann::json s = scenetest::LastLine(run.output);
    ASSERT_TRUE(s.is_object()) << run.output;
    // The scene is no level of the build list: its race statistics pay with the standard
    // modifier and have nothing to complain about.
    EXPECT_EQ(s["errors"], 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(s["non_finite"], 0);
    EXPECT_EQ(s["second_vehicle_motor"], 0.0);
}

TEST(PropRobustness, APropDestroyedWhileItsRoutineRunsLeavesTheSceneSound) {
    using Step = std::function<void(propstest::PropScene&)>;
    const auto destroy = [](engine::Component* c) {
        ASSERT_NE(c, nullptr);
        engine::Object::Destroy(&c->GetGameObject());
    };
    struct Case {
        const char* scene;
        Step start;    // sets the routine going
        Step destroy;  // while it runs
    };
    const Case cases[] = {
        // The board's half-second wait before it lets only the torso hit.
        {"dartboard", [](propstest::PropScene&) {},
         [&](propstest::PropScene&) { destroy(engine::FindObjectOfType<game::BowTarget>()); }},
        // The ball's activation delay.
        {"football",
         [](propstest::PropScene& s) {
             auto* ball = engine::FindObjectOfType<game::SoccerBall>();
             ball->activationDelay = 1.0f;
             ball->OnTriggerEnter(*s.Limb("head")->GetComponent<engine::Collider>());
         },
         [&](propstest::PropScene&) { destroy(engine::FindObjectOfType<game::SoccerBall>()); }},
        // The arrows' endless sweep.
        {"speedup", [](propstest::PropScene&) {},
         [&](propstest::PropScene&) { destroy(engine::FindObjectOfType<game::SpeedUp>()); }},
        // The door swinging shut.
        {"giant",
         [](propstest::PropScene& s) {
             engine::FindObjectOfType<game::GiantCage>()->OnTriggerEnter(
                 *s.Limb("head")->GetComponent<engine::Collider>());
         },
         [&](propstest::PropScene&) { destroy(engine::FindObjectOfType<game::GiantCage>()); }},
        // The automatic return scheduled three seconds ahead.
        {"piston",
         [](propstest::PropScene& s) {
             s.RunSeconds(0.6f);
             engine::FindObjectOfType<game::Piston>()->OnPistonHeadCollision();
         },
         [&](propstest::PropScene&) { destroy(engine::FindObjectOfType<game::Piston>()); }},
        // A pyramid stickman's freeze, due the frame after it starts.
        {"pyramid", [](propstest::PropScene&) {},
         [&](propstest::PropScene&) {
             destroy(engine::FindObjectOfType<game::StickmanPyramidUnit>());
         }},
        // Flames put out by the water, due to go two seconds later, with their stickman gone.
        {"fire",
         [](propstest::PropScene& s) {
             game::StickmanPhysicsController& ragdoll = *s.Ragdoll();
             game::LimbFire::IgniteLimbs(ragdoll, game::LimbFire::UnignitedLimbs(ragdoll), 3,
                                         engine::Resources::LoadTemplate("Templates/Props/Fire"));
             s.director->Throw(
                 engine::FindObjectOfType<game::Level10Water>()->GetTransform().Position(), -90.0f,
                 engine::Vector3(0.0f));
             s.Frames(3);
         },
         [&](propstest::PropScene& s) { destroy(s.Player()); }},
    };
    for (const Case& c : cases) {
        propstest::PropScene scene;
        ASSERT_TRUE(scene.Load(c.scene)) << engine::SceneLoader::LastFault();
        c.start(scene);
        scene.Frames(5);
        c.destroy(scene);
        // The stickman thrown through where the prop was.
        if (scene.Player() != nullptr) {
            scene.director->launchDelay = 0.0f;
        }
        scene.RunSeconds(4.0f);
        EXPECT_TRUE(scene.AllFinite()) << c.scene;
    }
}

}  // namespace
