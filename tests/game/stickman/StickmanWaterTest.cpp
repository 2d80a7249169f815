// The ragdoll in water: every limb floats, the ragdoll notes when it entered the water, and the
// level's player ends the run after floating too long.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "game/props/Buoyancy.h"
#include "tests/game/stickman/StickmanFixture.h"

namespace stickman_test {
namespace {

class StickmanWaterTest : public StickmanTest {
protected:
    // A pool 3 deep over the ground, tagged as levels tag their water.
    engine::GameObject* Pool() {
        auto* pool = engine::GameObject::Create("Pool");
        pool->SetTag("Water");
        pool->GetTransform().SetPosition({0, 1.5f, 0});
        pool->GetTransform().SetLocalScale({40, 3, 4});
        auto* box = pool->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        return pool;
    }
    game::StickmanPlayer* Floating(engine::Vector3 at) {
        game::StickmanPlayer* p = Spawn(at);
        if (p == nullptr) return nullptr;
        Ragdoll(*p).useBuoyancyPhysics = true;
        Ragdoll(*p).InitializeBuoyancyPhysics();
        return p;
    }
};

TEST_F(StickmanWaterTest, BuoyancyPhysicsGivesEveryLimbOneFloaterOnce) {
    game::StickmanPlayer* dry = Spawn({-5, 0, 0});
    ASSERT_NE(dry, nullptr);
    Ragdoll(*dry).InitializeBuoyancyPhysics();
    for (const auto& limb : Ragdoll(*dry).physicsLimbs) {
        EXPECT_EQ(limb->GetComponent<game::Buoyancy>(), nullptr) << "off: no limb floats";
    }

    game::StickmanPlayer* p = Spawn({5, 0, 0});
    ASSERT_NE(p, nullptr);
    game::StickmanPhysicsController& ragdoll = Ragdoll(*p);
    // The head brings its own floater from content.
    game::StickmanPhysicsLimb* head = ragdoll.GetLimb("head");
    auto* own = head->GetGameObject().AddComponent<game::Buoyancy>();
    own->factor = 3.0f;
    ragdoll.useBuoyancyPhysics = true;
    ragdoll.InitializeBuoyancyPhysics();
    ragdoll.InitializeBuoyancyPhysics();
    for (const auto& limb : ragdoll.physicsLimbs) {
        const auto floaters = limb->GetComponents<game::Buoyancy>();
        ASSERT_EQ(floaters.size(), 1u) << limb->GetLimbName();
        if (limb.Get() == head) {
            EXPECT_EQ(floaters[0], own);
            EXPECT_FLOAT_EQ(own->factor, 3.0f);
            EXPECT_EQ(limb->buoyancyComponent.Get(), nullptr) << "the limb's own is left alone";
            continue;
        }
        EXPECT_EQ(limb->buoyancyComponent.Get(), floaters[0]) << limb->GetLimbName();
        EXPECT_FLOAT_EQ(floaters[0]->factor, 0.47f);
        EXPECT_FLOAT_EQ(floaters[0]->damper, 0.5f);
        EXPECT_FLOAT_EQ(floaters[0]->sinking, 0.95f);
    }
}

TEST_F(StickmanWaterTest, TheRagdollFloatsAndTheRunEndsFiveSecondsAfterItEnteredTheWater) {
    Pool();
    game::StickmanPlayer* p = Floating({0, 4.5f, 0});
    ASSERT_NE(p, nullptr);
    level.player = p;
    // Resting never ends this run first.
    Driver(*p).conditionsDelay = 100.0f;
    game::StickmanPhysicsController& ragdoll = Ragdoll(*p);

    float enteredAt = -1.0f;
    float endedAt = -1.0f;
    for (int frame = 0; frame < 60 * 12 && endedAt < 0.0f; ++frame) {
        Frames(1);
        if (enteredAt < 0.0f && ragdoll.isInBuoyancy) {
            enteredAt = engine::Time::GameTime();
            EXPECT_FLOAT_EQ(ragdoll.lastBuoyancyEnterTime, enteredAt);
        }
        if (level.endGames > 0) endedAt = engine::Time::GameTime();
    }
    ASSERT_GT(enteredAt, 0.0f) << "the ragdoll reached the water";
    ASSERT_GT(endedAt, 0.0f) << "the run ended";
    // Ended on the first frame past the limit, counted from the last entry.
    EXPECT_GT(endedAt, ragdoll.lastBuoyancyEnterTime + 5.0f);
    EXPECT_LE(endedAt, ragdoll.lastBuoyancyEnterTime + 5.0f + 1.0f / 60.0f + 1e-4f);
    Frames(60);
    EXPECT_EQ(level.endGames, 1);

    // Afloat near the surface (3 up), well off the pool's floor.
    for (const auto& limb : ragdoll.physicsLimbs) {
        const float y = limb->GetTransform().Position().y;
        EXPECT_GT(y, 1.0f) << limb->GetLimbName();
        EXPECT_LT(y, 3.5f) << limb->GetLimbName();
    }

    // Lifted out of the water, it is out of it on the next frame.
    ragdoll.ApplyRbFuncToAllLimbs([](engine::Rigidbody& body) {
        body.SetPosition(body.Position() + engine::Vector3(60, 0, 0));
    });
    Frames(3);
    EXPECT_FALSE(ragdoll.isInBuoyancy);
}

TEST_F(StickmanWaterTest, AStickmanThatIsNotTheLevelsPlayerFloatsWithoutEndingTheRun) {
    Pool();
    game::StickmanPlayer* p = Floating({0, 4.5f, 0});
    ASSERT_NE(p, nullptr);
    Frames(60 * 8);
    EXPECT_TRUE(Ragdoll(*p).isInBuoyancy);
    EXPECT_EQ(level.endGames, 0);
}

}  // namespace
}  // namespace stickman_test
