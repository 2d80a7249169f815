/*
 * Tests how particle effects are summoned, timed, pooled and replayed, by running engine frames
 * and looking at the live objects. A summon goes through the effects manager or one of its
 * narrower interfaces and yields either a placed, playing particle or null when its kind was
 * summoned too recently. About five seconds later the particle is switched off but kept, and a
 * later summon of the same kind hands out the same object. Elapsed time therefore matters
 * throughout: each run of seconds adds to the ones before it, and the sums are chosen to fall just
 * short of or just past a limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/effects/EffectsTestKit.h"
#include "game/effects/ExplosionParticle.h"
#include "game/effects/IStickmanEffects.h"
#include "game/effects/IVehicleEffects.h"
#include "game/effects/PooledParticle.h"

using game::BloodParticle;
using game::DustParticle;
using game::ExplosionParticle;
using game::GearParticle;

namespace {

struct EffectsParticleTest : effectstest::EffectsFixture {
    // Counts switched-off objects too, so clones resting in the pool are included.
    // FindObjectsOfType without the argument finds only the active ones, and comparing the two
    // tells reuse from new clones.
    template <class T>
    static int Count() {
        return static_cast<int>(engine::FindObjectsOfType<T>(true).size());
    }
    // Returns null when the kind's interval has not passed yet, so check the result before using
    // it.
    template <class T>
    T* Summon(engine::Vector3 at = engine::Vector3(0.0f)) {
        return Effects().SummonParticle<T>(at, engine::IdentityRotation());
    }
};

TEST_F(EffectsParticleTest, EachKindWaitsItsOwnIntervalBetweenSummons) {
    StartLevel();
    ASSERT_NE(Summon<BloodParticle>(), nullptr);
    RunSeconds(0.5f);
    EXPECT_EQ(Summon<BloodParticle>(), nullptr) << "blood comes at most once a second";
    EXPECT_NE(Summon<GearParticle>(), nullptr) << "each kind keeps its own time";
    // 0.5 + 0.55 = 1.05 s since the first blood. The refused summon halfway must not restart the
    // interval, or only 0.55 s would have passed here.
    RunSeconds(0.55f);
    EXPECT_NE(Summon<BloodParticle>(), nullptr);

    ASSERT_NE(Summon<GearParticle>(), nullptr);
    EXPECT_EQ(Summon<GearParticle>(), nullptr) << "in the same frame as the last";
    RunSeconds(0.05f);
    EXPECT_EQ(Summon<GearParticle>(), nullptr);
    // 0.05 + 0.07 = 0.12 s since the last gears that were granted, enough for the next.
    RunSeconds(0.07f);
    // A wheel torn off asks through the vehicles' own interface.
    game::IVehicleEffects::Get().SummonGearParticle({5, 0, 0}, engine::Euler(0, 45, 0));
    // The earlier gears are still playing, so this summon needs another clone; the check relies on
    // the newest object being last in the list.
    EXPECT_EQ(engine::FindObjectsOfType<GearParticle>().back()->GetTransform().Position(),
              engine::Vector3(5, 0, 0));
    // The summon through the interface counts against the same interval as the manager's own.
    EXPECT_EQ(Summon<GearParticle>(), nullptr);

    // Explosions have no interval: two barrels in one frame make two blasts.
    ExplosionParticle* a = Summon<ExplosionParticle>({1, 0, 0});
    ExplosionParticle* b = Summon<ExplosionParticle>({2, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
}

TEST_F(EffectsParticleTest, APlacedParticlePlaysAndReturnsToThePoolAfterItsDelayToBeUsedAgain) {
    StartLevel();
    const engine::Quaternion alongNormal = engine::Euler(0.0f, 0.0f, 90.0f);
    BloodParticle* received = nullptr;
    BloodParticle* blood = Effects().SummonParticle<BloodParticle>(
        {3, 1, 0}, alongNormal, [&](BloodParticle* p) { received = p; });
    ASSERT_NE(blood, nullptr);
    // The callback has already run when the call returns, with the same particle.
    EXPECT_EQ(received, blood);
    EXPECT_EQ(blood->GetTransform().Position(), engine::Vector3(3, 1, 0));
    EXPECT_LT(engine::Angle(blood->GetTransform().Rotation(), alongNormal), 0.01f);
    ASSERT_TRUE(blood->ps);
    RunSeconds(0.1f);
    EXPECT_GT(blood->ps->ParticleCount(), 5) << "droplets in the air";

    // 0.1 + 4.8 = 4.9 s, just before the return; the next 0.15 s brings it to 5.05 s.
    RunSeconds(4.8f);
    EXPECT_TRUE(blood->GetGameObject().ActiveSelf());
    RunSeconds(0.15f);
    EXPECT_FALSE(blood->GetGameObject().ActiveSelf()) << "back in the pool after five seconds";
    EXPECT_EQ(blood->ps->ParticleCount(), 0);

    BloodParticle* again = Summon<BloodParticle>({-2, 0, 0});
    EXPECT_EQ(again, blood);
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(-2, 0, 0));
    EXPECT_EQ(Count<BloodParticle>(), 1);
    RunSeconds(0.1f);
    EXPECT_GT(again->ps->ParticleCount(), 5) << "it plays afresh";
    // Its second life is five seconds too, counted from the new summon.
    RunSeconds(4.8f);
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(again->GetGameObject().ActiveSelf());
}

// Blood from a limb just above the ground: its drops come to rest on the ground, never below
// it, while a moving body in their way (a limb, a vehicle) does not stop them.
TEST_F(EffectsParticleTest, BloodDropsSettleOnTheGroundInsteadOfFallingThroughIt) {
    StartLevel();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    // A box one unit high centred at -0.5 has its top at y = 0, the height the drops are checked
    // against.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 4};
    engine::GameObject* limb = engine::GameObject::Create("Limb");
    // The limb's box starts out spanning y = 0.5 to 0.7, above the blood's origin at 0.3. A drop
    // resting on it would fail the height check below.
    limb->GetTransform().SetPosition({0, 0.6f, 0});
    limb->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 4};
    limb->AddComponent<engine::Rigidbody>()->isKinematic = false;
    BloodParticle* blood =
        Effects().SummonParticle<BloodParticle>({0, 0.3f, 0}, engine::Euler(0.0f, 0.0f, 90.0f));
    ASSERT_NE(blood, nullptr);
    int settled = 0;
    float lowest = 1.0f;
    // Stepped frame by frame so that a brief dip below the ground is seen too; 50 frames are about
    // 0.83 s, well within the particle's life.
    for (int frame = 0; frame < 50; ++frame) {
        engine.Frame(1.0f / 60.0f);
        for (const auto& p : blood->ps->Particles()) {
            lowest = std::min(lowest, p.position.y);
            if (p.settled) {
                // Counts a resting drop again in each frame, so this is not a number of drops.
                ++settled;
                EXPECT_NEAR(p.position.y, 0.0f, 0.05f) << "on the ground's top";
            }
        }
    }
    EXPECT_GT(settled, 0);
    EXPECT_GE(lowest, -0.01f) << "no drop went below the ground";
}

TEST_F(EffectsParticleTest, TheWarmUpLeavesTenDustParticlesReadyInThePool) {
    EnterScene(level);
    Effects();
    RunSeconds(1.2f);
    EXPECT_EQ(Count<DustParticle>(), 10);
    EXPECT_EQ(engine::FindObjectsOfType<DustParticle>().size(), 10u) << "all still playing";
    RunSeconds(5.0f);
    EXPECT_EQ(engine::FindObjectsOfType<DustParticle>().size(), 0u);

    // A burst of scrapes, each a tenth of a second apart, takes them from the pool.
    for (int i = 0; i < 10; ++i) {
        game::IStickmanEffects::Get().SummonDustParticle({0, 0, 0}, engine::Euler(0, 0, 90));
        RunSeconds(0.12f);
    }
    // Ten summons 0.12 s apart take 1.2 s, less than one particle's life, so the first is still
    // playing at the end and all ten must be different objects.
    EXPECT_EQ(engine::FindObjectsOfType<DustParticle>().size(), 10u);
    EXPECT_EQ(Count<DustParticle>(), 10) << "no new clone while the pool had one";
}

TEST_F(EffectsParticleTest, PooledParticlesSurviveALevelChange) {
    StartLevel();
    GearParticle* gears = Summon<GearParticle>({1, 2, 0});
    ASSERT_NE(gears, nullptr);
    EnterScene(menu);
    EXPECT_TRUE(gears->GetGameObject().ActiveSelf());
    // The return delay keeps running in the menu scene.
    RunSeconds(5.1f);
    EXPECT_FALSE(gears->GetGameObject().ActiveSelf());
    EnterScene(level);
    EXPECT_EQ(Summon<GearParticle>(), gears);
}

TEST_F(EffectsParticleTest, AnExplosionPlaysItsFlashEachTimeItIsHandedOut) {
    StartLevel();
    ExplosionParticle* blast = Summon<ExplosionParticle>({0, 0, 0});
    ASSERT_NE(blast, nullptr);
    ASSERT_TRUE(blast->animator);
    EXPECT_TRUE(blast->isActive);
    EXPECT_EQ(blast->animator->CurrentStateName(), "explode");
    engine::Transform* flash = blast->GetTransform().Find("Flash");
    ASSERT_NE(flash, nullptr);
    RunSeconds(0.1f);
    EXPECT_GT(flash->LocalScale().x, 3.0f) << "the flash is at its widest";
    EXPECT_NEAR(blast->animator->GetFloat("speed"), 60.0f, 0.5f);

    RunSeconds(5.0f);
    EXPECT_FALSE(blast->isActive);
    EXPECT_FALSE(blast->GetGameObject().ActiveSelf());

    ExplosionParticle* again = Summon<ExplosionParticle>({4, 0, 0});
    EXPECT_EQ(again, blast);
    EXPECT_TRUE(again->isActive);
    RunSeconds(0.1f);
    // The same Flash node as in the first life: it widens again only if the animation restarts on
    // reuse.
    EXPECT_GT(flash->LocalScale().x, 3.0f);
    RunSeconds(0.7f);
    EXPECT_LT(flash->LocalScale().x, 0.2f) << "the flash is over";
}

}  // namespace
