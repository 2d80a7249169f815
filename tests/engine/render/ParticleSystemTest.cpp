/*
 * Runs particle emitters and checks how many particles live, where they head and how they look
 * over time. Tests about timing advance whole engine frames, so emission passes through the game
 * clock; tests about start values call Emit with a rate of 0 and look at the particles directly,
 * before any frame can move them. A long default lifetime lets the count stand for everything
 * emitted so far, and tests about dying particles shorten it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // Makes an emitter that plays without further setup. Its particles live 10 seconds, longer
    // than any run here, and the fixed seed repeats the same random values on every run. A rate of
    // 0 leaves emission to bursts or Emit.
    ParticleSystem* Make(float rate) {
        auto* go = GameObject::Create("Emitter");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = rate;
        ps->startLifetime = {10, 10};
        ps->randomSeed = 7;
        return ps;
    }
    // Advances the engine by whole frames of 1/60 s, so 0.45 s is 27 frames. The count is rounded,
    // not cut, because a float product may fall just under a whole number and lose a frame. The
    // seconds are unscaled: the time scale applies inside the frame.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            engine.Frame(1.0f / 60);
    }
    Engine engine;
};

}  // namespace

TEST_F(ParticleTest, EmitsByRateInGameTime) {
    ParticleSystem* ps = Make(10);
    Run(1);
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);
    // Slow motion slows emission and ageing alike; a stopped clock stops both.
    Time::SetTimeScale(0.5f);
    Run(1);
    // A second at half speed adds 5 to the first 10. The tolerance of one allows for a particle
    // due right at the edge of a frame.
    EXPECT_NEAR(ps->ParticleCount(), 15, 1);
    const float age = ps->Particles().front().age;
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_NEAR(ps->ParticleCount(), 15, 1);
    EXPECT_FLOAT_EQ(ps->Particles().front().age, age);
}

TEST_F(ParticleTest, EmissionOffStopsNewParticlesAndTheOldOnesDie) {
    ParticleSystem* ps = Make(20);
    ps->startLifetime = {0.5f, 0.5f};
    // At 20 a second this gives about 8 particles, none yet as old as 0.5 s. The 0.6 s run after
    // emission goes off outlasts even the youngest of them.
    Run(0.4f);
    EXPECT_GT(ps->ParticleCount(), 5);
    ps->SetEmission(false);
    Run(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying()) << "emission off is not a stop";
    ps->SetEmission(true);
    Run(0.5f);
    EXPECT_GT(ps->ParticleCount(), 5);
    // Stopping with true also removes the living particles, so the emitter is no longer alive at
    // once, without another frame.
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesEachCycle) {
    ParticleSystem* ps = Make(0);
    ps->duration = 1;
    ps->looping = true;
    ps->bursts = {{0.5f, 12, 2, 0.25f}};  // 12 at 0.5 s and at 0.75 s of every cycle
    // The checks fall at 0.45, 0.55, 0.8 and 1.6 s, each at least 0.05 s away from a burst, so
    // frame rounding can't change a count. By 1.6 s the burst at 1.5 has fired and the one at 1.75
    // has not: 3 × 12 = 36.
    Run(0.45f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Run(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    Run(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 24);
    Run(0.8f);  // into the second cycle, past its first burst
    EXPECT_EQ(ps->ParticleCount(), 36);
}

TEST_F(ParticleTest, NonLoopingEmitterStopsAfterItsDuration) {
    ParticleSystem* ps = Make(10);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = {0.2f, 0.2f};
    Run(0.6f);
    EXPECT_FALSE(ps->IsPlaying());
    // Emission ends at 0.5 s and the last particles die 0.2 s later, so by 0.9 s none is left. Not
    // playing and not alive are separate states: the first comes when the duration ends, the
    // second when the last particle has gone too.
    Run(0.3f);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleTest, StartValuesScaleAtRunTimeAndGravityPulls) {
    ParticleSystem* ps = Make(0);
    ps->startSize = {0.2f, 0.2f};
    ps->startSpeed = {4, 4};
    ps->startSizeMultiplier = 2.5f;
    ps->startSpeedMultiplier = 0.5f;
    // No spread and no base width take chance out of the direction, so the velocity can be
    // compared exactly: 4 × 0.5 = 2 upwards.
    ps->shape.angle = 0;
    ps->shape.radius = 0;
    ps->gravityModifier = 1;
    ps->Emit(1);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const auto& p = ps->Particles().front();
    EXPECT_FLOAT_EQ(p.size, 0.5f);
    EXPECT_NEAR(p.velocity.y, 2.0f, 1e-5);  // straight up the cone's axis
    // Simulate advances this emitter by itself, with no engine frame. Half a second of gravity
    // turns 2 into 2 - 4.905 = -2.905.
    ps->Simulate(0.5f);
    EXPECT_NEAR(ps->Particles().front().velocity.y, 2.0f - 9.81f * 0.5f, 1e-4);
}

TEST_F(ParticleTest, ShapesAimTheParticles) {
    ParticleSystem* cone = Make(0);
    cone->shape = {EmitterShape::cone, 30, 0.5f, 0};  // along +x, 30° either side
    cone->GetTransform().SetEulerAngles({0, 0, 90});  // the object turns it up
    cone->Emit(200);
    for (const auto& p : cone->Particles()) {
        const float angle = std::atan2(p.velocity.y, p.velocity.x) * 180 / 3.14159265f;
        EXPECT_NEAR(angle, 90, 30.01f);
        EXPECT_NEAR(std::abs(p.position.y), 0, 1e-4);  // the base runs across the axis
    }
    ParticleSystem* circle = Make(0);
    circle->shape = {EmitterShape::circle, 0, 1, 0};
    circle->GetTransform().SetPosition({5, 5, 0});
    circle->Emit(200);
    for (const auto& p : circle->Particles()) {
        // Particle positions are in world space, so the emitter's own place is taken off to get
        // the offset from its centre.
        const Vector2 out = p.position - Vector2(5, 5);
        EXPECT_LE(glm::length(out), 1.0001f);
        // Right at the centre the offset is too short to give a dependable direction.
        if (glm::length(out) > 1e-3f) {
            EXPECT_GT(glm::dot(out, p.velocity), 0);
        }
    }
}

TEST_F(ParticleTest, ColourOverLifeBlendsBetweenKeys) {
    ParticleSystem* ps = Make(0);
    EXPECT_EQ(ps->ColorAt(0.3f), Color::White());
    // Keys are red at 0, blue at 0.5 and clear blue at 1. At 0.25 the colour is halfway from red
    // to blue, at 0.75 the alpha is halfway to 0, and past the end the last key holds. With no
    // keys at all the colour is white.
    ps->colorOverLifetime = {{0, {1, 0, 0, 1}}, {0.5f, {0, 0, 1, 1}}, {1, {0, 0, 1, 0}}};
    EXPECT_EQ(ps->ColorAt(0), Color(1, 0, 0, 1));
    const Color quarter = ps->ColorAt(0.25f);
    EXPECT_FLOAT_EQ(quarter.r, 0.5f);
    EXPECT_FLOAT_EQ(quarter.b, 0.5f);
    EXPECT_FLOAT_EQ(ps->ColorAt(0.75f).a, 0.5f);
    EXPECT_EQ(ps->ColorAt(2), Color(0, 0, 1, 0));
}

TEST_F(ParticleTest, ContentSetsEveryKindOfField) {
    std::vector<GameObject*> roots;
    // Covers a number, a flag, a list of records, a range, a nested record with an enum, and
    // colours. A colour written without alpha comes out opaque.
    ASSERT_TRUE(SceneLoader::BuildFromJson(Json::parse(R"({"objects": [{"name": "Fx",
        "components": [{"type": "ParticleSystem", "rateOverTime": 0, "emissionEnabled": false,
         "bursts": [{"time": 0, "count": 5}], "startSize": {"min": 1, "max": 2},
         "shape": {"shape": "circle", "radius": 2},
         "colorOverLifetime": [{"time": 0, "color": "#ff0000"}]}]}]})"),
                                           "fx.json", roots))
        << SceneLoader::LastFault();
    auto* ps = roots[0]->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->shape.shape, EmitterShape::circle);
    EXPECT_FALSE(ps->emissionEnabled);
    EXPECT_EQ(ps->bursts.size(), 1u);
    EXPECT_FLOAT_EQ(ps->startSize.max, 2);
    EXPECT_EQ(ps->colorOverLifetime[0].color, Color(1, 0, 0, 1));

    EXPECT_FALSE(SceneLoader::BuildFromJson(Json::parse(R"({"objects": [{"name": "Fx",
        "components": [{"type": "ParticleSystem", "shape": {"shape": "star"}}]}]})"),
                                            "bad.json", roots));
    // An unknown enum name fails the build, and the fault gives the nested field by its dotted
    // path.
    EXPECT_NE(SceneLoader::LastFault().find("shape.shape"), std::string::npos)
        << SceneLoader::LastFault();
}

TEST_F(ParticleTest, APooledEffectPlaysAfreshEachTimeItIsActivated) {
    ParticleSystem* ps = Make(0);
    ps->looping = false;
    ps->duration = 1;
    ps->bursts = {{0, 8}};
    // The duration of 1 s is over but the 8 particles, with 10 s to live, are still there.
    // Deactivating must clear them, or the second activation would end with 16.
    Run(1.5f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 8);
    ps->GetGameObject().SetActive(false);  // back into the pool
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Activation starts the emitter's time from 0 again, without a call to Play, so the burst at 0
    // fires once more.
    ps->GetGameObject().SetActive(true);  // handed out again
    EXPECT_TRUE(ps->IsPlaying());
    Run(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 8);
}

TEST_F(ParticleTest, SpinningParticlesTurnAtTheirOwnRateAndStillOnesKeepTheirStartAngle) {
    ParticleSystem* spinning = Make(0);
    spinning->rotationSpeed = {-540, 540};
    spinning->Emit(20);
    ParticleSystem* still = Make(0);
    still->startRotation = {30, 30};
    still->Emit(5);
    // Start angles are kept by index and compared by index after the run. That holds because no
    // particle dies or is added in between.
    std::vector<float> start;
    for (const auto& p : spinning->Particles())
        start.push_back(p.rotation);
    Run(0.5f);
    int turned = 0;
    for (size_t i = 0; i < start.size(); ++i) {
        // The fastest spin, 540° a second, turns 270° in half a second. Turning over 10° takes
        // just 20° a second, a small part of the range, so more than 15 of the 20 must manage it.
        const float turn = spinning->Particles()[i].rotation - start[i];
        EXPECT_LE(std::abs(turn), 270.0f + 1e-3f);
        if (std::abs(turn) > 10.0f) ++turned;
    }
    EXPECT_GT(turned, 15);
    for (const auto& p : still->Particles())
        EXPECT_FLOAT_EQ(p.rotation, 30.0f);
}
