// Fire on its scene: a burning stickman that lands on another sets it alight, two that do not
// burn set nobody alight, and the level's water puts flames out for good.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "game/effects/PooledParticle.h"
#include "game/props/FireSpreadable.h"
#include "game/props/FiredRing.h"
#include "game/props/Level10Water.h"
#include "tests/game/props/PropsTestKit.h"

namespace {

using game::LimbFire::Burns;

// Each test loads a fresh scene, and Load has to succeed first because it finds the victim and
// lets it settle on the ground. A test then lights the player or leaves it unlit, throws it with
// the director and counts the FireFX components under the stickmen's objects. The isIgnited mark
// on a limb is checked apart from those components, since it outlives the flames.
struct FireScene : propstest::PropScene {
    game::StickmanPlayer* victim = nullptr;

    bool Load() {
        if (!PropScene::Load("fire")) return false;
        victim = Get<game::StickmanPlayer>("Victim");
        // The victim has fallen in a heap on the ground.
        RunSeconds(1.5f);
        return victim != nullptr && Ragdoll() != nullptr;
    }
    // Read afresh on each call, because the victim's limbs move while it falls and when it is hit.
    engine::Vector3 VictimAt() const {
        return game::LimbFire::RagdollOf(*victim)->GetLimb("spine1")->GetTransform().Position();
    }
    // Drops the stickman head first onto the victim from above.
    void DropOnVictim() {
        // Starts 0.3 to the left of the victim's spine1 and 1.2 above it, already moving down at 4
        // units a second, so contact comes well within the second that follows.
        director->Throw(VictimAt() + engine::Vector3(-0.3f, 1.2f, 0.0f), -90.0f, {0, -4, 0});
        RunSeconds(1.0f);
    }
    void SetPlayerAlight() {
        game::StickmanPhysicsController& ragdoll = *Ragdoll();
        // Lights three limbs that are not yet ignited, using the ring's own flame template, so the
        // player need not fly through the ring. The water test relies on that three.
        game::LimbFire::IgniteLimbs(ragdoll, game::LimbFire::UnignitedLimbs(ragdoll), 3,
                                    Get<game::FiredRing>("Fire Ring")->fireParticleTemplate.Get());
    }
};

TEST(Fire, AStickmanCatchesFireOnlyFromOneThatBurns) {
    struct Case {
        bool playerBurns;
        bool victimCatches;
    };
    // The unlit drop is the control: the same impact without flames must leave the victim unlit.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        FireScene scene;
        ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
        ASSERT_FALSE(Burns(*scene.victim));
        if (c.playerBurns) scene.SetPlayerAlight();
        scene.DropOnVictim();
        EXPECT_EQ(Burns(*scene.victim), c.victimCatches) << c.playerBurns;
        EXPECT_EQ(Burns(*scene.Player()), c.playerBurns);
        // Four flames on the victim against three on the player show that the count comes from the
        // victim's own setting.
        const size_t fires =
            scene.victim->GetGameObject().GetComponentsInChildren<game::FireFX>().size();
        EXPECT_EQ(fires, c.victimCatches ? 4u : 0u) << "the victim's fireParticlesCount";
    }
}

TEST(Fire, TheWaterPutsFlamesOutAfterTwoSecondsAndALimbPutOutNeverBurnsAgain) {
    FireScene scene;
    ASSERT_TRUE(scene.Load()) << engine::SceneLoader::LastFault();
    scene.SetPlayerAlight();
    // Held as Ref, so that IsLiving can still be asked once the fires are destroyed.
    std::vector<engine::Ref<game::FireFX>> fires;
    for (game::FireFX* fire :
         scene.Player()->GetGameObject().GetComponentsInChildren<game::FireFX>())
        fires.emplace_back(fire);
    ASSERT_EQ(fires.size(), 3u);
    // Indices into physicsLimbs, taken before the water, so the same limbs can be found again
    // after their flames are gone.
    const std::vector<size_t> burning = [&] {
        std::vector<size_t> lit;
        for (size_t i = 0; i < scene.Ragdoll()->physicsLimbs.size(); ++i)
            if (scene.Ragdoll()->physicsLimbs[i]->isIgnited) lit.push_back(i);
        return lit;
    }();
    // Into the pool.
    auto* water = scene.engine.FindObjectOfType<game::Level10Water>();
    ASSERT_NE(water, nullptr);
    scene.director->Throw(water->GetTransform().Position() + engine::Vector3(0, 0.3f, 0), -90.0f,
                          engine::Vector3(0.0f));
    scene.Frames(3);
    // Just after contact the emitters are already off while the fire objects still live; they go
    // only after the wait below.
    for (const auto& fire : fires) {
        ASSERT_TRUE(fire.IsLiving());
        for (auto* emitter :
             fire->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>())
            EXPECT_FALSE(emitter->emissionEnabled);
    }
    EXPECT_FALSE(scene.engine.FindObjectsOfType<game::DustParticle>().empty()) << "a steam puff";
    scene.RunSeconds(2.1f);
    for (const auto& fire : fires)
        EXPECT_FALSE(fire.IsLiving()) << "gone two seconds later";
    // Still marked: through the burning ring again, the fire catches only on other limbs.
    const auto& limbs = scene.Ragdoll()->physicsLimbs;
    for (const size_t i : burning)
        EXPECT_TRUE(limbs[i]->isIgnited);
    auto* ring = scene.Get<game::FiredRing>("Fire Ring");
    // Calls the ring directly with the head's collider, so no second flight is needed.
    ring->Activate(true, *scene.Limb("head")->GetComponent<engine::Collider>());
    size_t relit = 0;
    // The three marked limbs must carry no flame, so the three new ones all have to sit on other
    // limbs.
    for (size_t i = 0; i < limbs.size(); ++i) {
        const size_t on = limbs[i]->GetGameObject().GetComponentsInChildren<game::FireFX>().size();
        relit += on;
        if (std::find(burning.begin(), burning.end(), i) != burning.end()) {
            EXPECT_EQ(on, 0u);
        }
    }
    EXPECT_EQ(relit, 3u);
}

}  // namespace
