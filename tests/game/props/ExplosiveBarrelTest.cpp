// Explosive barrels on their scene: what sets one off, the chain to barrels close by (shielded or
// not, each barrel once), and the blast's push and damage falling off with distance and stopped
// by a wall in between.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/effects/ExplosionParticle.h"
#include "game/props/ExplosiveBarrel.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

using game::ExplosiveBarrel;

struct BarrelScene : propstest::PropScene {
    std::vector<ExplosiveBarrel*> barrels;
    engine::Vector3 wall{0.0f};
    // Damage each limb took, by limb name.
    std::map<std::string, game::ExplosionDamageArgs> hurt;

    bool Load() {
        if (!PropScene::Load("barrels")) return false;
        for (int i = 0; i < 6; ++i)
            barrels.push_back(Get<ExplosiveBarrel>("Barrel " + std::to_string(i)));
        wall = engine::GameObject::Find("Blast Wall")->GetTransform().Position();
        Ragdoll()->OnLimbOtherDamage.Subscribe([this](const game::OtherDamageArgs& args,
                                                      game::StickmanPhysicsLimb& limb) {
            if (args.type == ExplosiveBarrel::damageType)
                hurt[limb.GetLimbName()] = std::any_cast<game::ExplosionDamageArgs>(args.argValue);
        });
        for (ExplosiveBarrel* b : barrels)
            if (b == nullptr) return false;
        return Ragdoll() != nullptr;
    }
    // Stands barrel i on the ground at x (held still), the unused ones far off.
    void Place(const std::vector<std::pair<int, float>>& at) {
        for (size_t i = 0; i < barrels.size(); ++i)
            Move(*barrels[i], {100.0f + 3.0f * i, 0.55f, 0});
        for (const auto& [i, x] : at)
            Move(*barrels[static_cast<size_t>(i)], {x, 0.55f, 0});
        Frames(1);
    }
    static void Move(ExplosiveBarrel& barrel, const engine::Vector3& to) {
        auto* body = barrel.GetGameObject().GetComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        body->SetPosition(to);
    }
    // Holds the stickman still with its belly at `at`.
    void HoldStickman(const engine::Vector3& at) {
        const engine::Vector3 pelvis = Limb("spine0")->GetTransform().Position();
        director->Throw(at - (Limb("spine1")->GetTransform().Position() - pelvis), 0.0f,
                        engine::Vector3(0.0f));
        Ragdoll()->ApplyRbFuncToAllLimbs([](engine::Rigidbody& b) { b.SetKinematic(true); });
        Frames(1);
    }
    size_t Explosions() const { return engine.FindObjectsOfType<game::ExplosionParticle>().size(); }
};

TEST(ExplosiveBarrel, OnlyAKnockFasterThanTheThresholdFromAStartLayerSetsItOff) {
    struct Case {
        int layer;
        float speed;
        bool detonates;
    };
    for (const Case c :
         {Case{propstest::stickmanLayer, 5.0f, false}, Case{propstest::stickmanLayer, 5.01f, true},
          Case{propstest::propsLayer, 6.0f, true}, Case{propstest::groundLayer, 20.0f, false}}) {
        BarrelScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        ExplosiveBarrel& barrel = *scene.barrels[0];
        engine::GameObject& other = scene.Limb("head")->GetGameObject();
        other.SetLayer(c.layer);
        barrel.OnCollisionEnter(
            propstest::Contact(other, {c.speed, 0.0f, 0.0f}, barrel.GetTransform().Position()));
        EXPECT_EQ(barrel.IsDetonated(), c.detonates) << c.layer << " at " << c.speed;
    }
}

TEST(ExplosiveBarrel, ABulletSetsItOffButKnocksReportedAsDamageDoNot) {
    BarrelScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    ExplosiveBarrel& barrel = *scene.barrels[0];
    barrel.GetCollisionDamage({});
    barrel.GetOtherDamage({});
    EXPECT_FALSE(barrel.IsDetonated());
    barrel.GetBulletDamage({});
    EXPECT_TRUE(barrel.IsDetonated());
}

TEST(ExplosiveBarrel, BarrelsCloserThanTheChainRadiusGoOffInTheSameStepBehindAWallOrNot) {
    struct Case {
        float apart;
        bool chained;
    };
    for (const Case c : {Case{2.5f, true}, Case{3.0f, false}}) {
        BarrelScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        // The blast wall stands between the two.
        scene.Place({{0, scene.wall.x - 1.25f}, {1, scene.wall.x - 1.25f + c.apart}});
        engine::Ref<ExplosiveBarrel> first(scene.barrels[0]);
        engine::Ref<ExplosiveBarrel> second(scene.barrels[1]);
        first->Detonate();
        EXPECT_EQ(second->IsDetonated(), c.chained) << c.apart;
        EXPECT_EQ(scene.Explosions(), c.chained ? 2u : 1u);
        scene.Frames(1);
        EXPECT_FALSE(first.IsLiving());
        EXPECT_EQ(second.IsLiving(), !c.chained) << c.apart;
    }
}

TEST(ExplosiveBarrel, AStackGoesOffOnceABarrelAndNothingGoesWrongWhenAllBlowInOneStep) {
    BarrelScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    // Five in a row a metre apart: one sets off the next, each once.
    scene.Place({{0, 2.0f}, {1, 3.0f}, {2, 4.0f}, {3, 5.0f}, {4, 6.0f}});
    scene.HoldStickman({4.0f, 1.6f, 0.0f});
    scene.Ragdoll()->ApplyRbFuncToAllLimbs([](engine::Rigidbody& b) { b.SetKinematic(false); });
    scene.barrels[2]->Detonate();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(scene.barrels[static_cast<size_t>(i)]->IsDetonated());
    EXPECT_FALSE(scene.barrels[5]->IsDetonated());
    EXPECT_EQ(scene.Explosions(), 5u);
    scene.RunSeconds(3.0f);
    EXPECT_TRUE(scene.AllFinite());
    EXPECT_EQ(scene.engine.FindObjectsOfType<ExplosiveBarrel>().size(), 1u);
}

TEST(ExplosiveBarrel, DamageFallsOffFromTheCentreToNothingAtTheRadius) {
    BarrelScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    const ExplosiveBarrel& any = *scene.barrels[0];
    const float full = any.explosionDamage;
    const float radius = any.explosionRadius;
    scene.HoldStickman({3.0f, 2.0f, 0.0f});
    const engine::Vector3 belly = scene.Limb("spine1")->GetTransform().Position();
    struct Case {
        float distance;
        float damage;
    };
    int barrel = 0;
    for (const Case c : {Case{0.0f, full}, Case{0.5f * radius, 0.5f * full}, Case{radius, 0.0f}}) {
        scene.hurt.clear();
        ExplosiveBarrel& b = *scene.barrels[static_cast<size_t>(barrel++)];
        BarrelScene::Move(b, belly + engine::Vector3(0.0f, c.distance, 0.0f));
        scene.Frames(1);
        b.Detonate();
        ASSERT_EQ(scene.hurt.count("spine1"), 1u) << c.distance;
        const game::ExplosionDamageArgs& d = scene.hurt["spine1"];
        EXPECT_NEAR(d.distance, c.distance, 1e-3f);
        EXPECT_NEAR(d.damage, c.damage, 1e-3f) << c.distance;
        EXPECT_FLOAT_EQ(d.mainDamage, full);
        scene.Frames(1);
    }
}

TEST(ExplosiveBarrel, APushFallsOffWithDistanceAndAWallInBetweenShieldsBothPushAndDamage) {
    BarrelScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    // In the open left of the wall: balls 1, 2 and 3 units right of the barrel.
    const engine::Vector3 centre{scene.wall.x - 6.0f, 2.0f, 0.0f};
    scene.Place({{0, centre.x}});
    BarrelScene::Move(*scene.barrels[0], centre);
    std::vector<engine::Rigidbody*> balls;
    for (const float d : {1.0f, 2.0f, 3.0f})
        balls.push_back(
            propstest::PropScene::Ball(centre + engine::Vector3(d, 0, 0), propstest::propsLayer));
    // One behind the wall, as close as the nearest open one, and the stickman behind it too.
    balls.push_back(
        propstest::PropScene::Ball({scene.wall.x + 0.6f, centre.y, 0.0f}, propstest::propsLayer));
    BarrelScene::Move(*scene.barrels[1], {scene.wall.x - 0.6f, centre.y, 0.0f});
    scene.HoldStickman({scene.wall.x + 1.5f, 1.6f, 0.0f});
    scene.Frames(1);
    const ExplosiveBarrel& b = *scene.barrels[0];
    scene.barrels[0]->Detonate();
    for (size_t i = 0; i < 3; ++i) {
        // Applied at the ball's nearest point, 0.2 nearer than its centre.
        const float d = static_cast<float>(i + 1) - 0.2f;
        const float expected = b.explosionForce * (1.0f - d / b.explosionRadius);
        EXPECT_NEAR(glm::length(balls[i]->Velocity()), expected, 0.05f * expected) << i;
        EXPECT_GT(balls[i]->Velocity().x, 0.0f) << "away from the barrel";
        EXPECT_GT(balls[i]->Velocity().y, 0.0f) << "lifted";
    }
    scene.hurt.clear();
    scene.barrels[1]->Detonate();
    EXPECT_LT(glm::length(balls[3]->Velocity()), 1e-4f) << "shielded by the wall";
    EXPECT_TRUE(scene.hurt.empty()) << "the stickman behind the wall";
}

TEST(ExplosiveBarrel, TheGroundBeyondAStickmanDoesNotShieldIt) {
    // A barrel on a ledge above a stickman lying on the floor 2 units away: the line from the
    // barrel runs down past the stickman into the floor, which lies beyond it, not in between.
    BarrelScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    scene.Place({});
    scene.HoldStickman({4.0f, 0.25f, 0.0f});
    const engine::Vector3 belly = scene.Limb("spine1")->GetTransform().Position();
    BarrelScene::Move(*scene.barrels[0], belly + engine::Vector3(-2.0f, 1.0f, 0.0f));
    scene.Frames(1);
    scene.barrels[0]->Detonate();
    EXPECT_EQ(scene.hurt.count("spine1"), 1u);
}

}  // namespace
