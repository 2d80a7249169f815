/*
 * Puts a stickman made from its template over flat ground in a running engine, and records what it
 * asks of its surroundings. SetUp registers the two recording services and builds the ground; a
 * test then calls Spawn, advances time with Frames, and reads the recorders or reaches into the
 * stickman through the accessors. TearDown takes the services out again before the fixture, which
 * owns them, is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/effects/IStickmanEffects.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace stickman_test {

// Records what the stickman asks of the effects service (which lives in another subsystem).
class RecordingEffects : public game::IStickmanEffects {
public:
    // One entry per request, in the order of the calls and with the arguments unchanged.
    struct Sound {
        std::string name;
        float volume, pitch, delay;
    };
    std::vector<Sound> sounds;
    int blood = 0;
    int dust = 0;

    void PlaySoundOnce(const std::string& name, float volume, float pitch, float delay) override {
        sounds.push_back({name, volume, pitch, delay});
    }
    // A fixed name in place of a random one lets tests count screams and impacts by name.
    std::string GetPlayerRandomScreamSoundName() override { return "scream_0"; }
    std::string GetPlayerRandomImpactSoundName() override { return "impact_4"; }
    void SummonBloodParticle(const engine::Vector3&, const engine::Quaternion&) override {
        ++blood;
    }
    void SummonDustParticle(const engine::Vector3&, const engine::Quaternion&) override { ++dust; }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Sound& s : sounds)
            n += s.name == name ? 1 : 0;
        return n;
    }
};

// The level around the stickman: its game state, its player and the run's fractures.
class TestLevel : public game::IStickmanLevel {
public:
    bool beforeGameplay = false;
    bool gameplay = true;
    // Null until a test sets it, so by default no stickman counts as the level's player. The
    // comparison is by address, and the pointer does not own the player.
    const game::StickmanPlayer* player = nullptr;
    int fractures = 0;
    int endGames = 0;

    bool IsBeforeGameplay() const override { return beforeGameplay; }
    bool IsGameplay() const override { return gameplay; }
    bool IsLevelPlayer(const game::StickmanPlayer& p) const override { return &p == player; }
    bool AddFracture() override {
        ++fractures;
        return true;
    }
    // Ending the game also stops gameplay, so later IsGameplay() calls answer false, while the
    // counter would reveal a second call.
    void EndGame() override {
        ++endGames;
        gameplay = false;
    }
};

// The shipped stickman template over flat ground, with the services registered.
class StickmanTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::IStickmanEffects::Register(&effects);
        game::IStickmanLevel::Register(&level);
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(8);
        // The box is 2 high around y = -1, which puts its surface at y = 0, the default height for
        // Spawn.
        ground->GetTransform().SetPosition({0, -1, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400, 2, 4});
    }
    void TearDown() override {
        game::IStickmanEffects::Unregister(&effects);
        game::IStickmanLevel::Unregister(&level);
    }

    // A missing template fails the test and gives null. EXPECT is used because the fatal ASSERT
    // macros can't be used in a function that returns a value.
    game::StickmanPlayer* Spawn(engine::Vector3 at = {0, 0, 0}) {
        const engine::GameObject* tpl =
            engine::Resources::LoadTemplate("Templates/Stickman/Stickman");
        EXPECT_NE(tpl, nullptr);
        if (tpl == nullptr) return nullptr;
        engine::GameObject* copy = engine::Instantiate(*tpl, at, engine::IdentityRotation());
        return copy ? copy->GetComponent<game::StickmanPlayer>() : nullptr;
    }
    // These accessors follow the player's links without null checks, so they need a fully built
    // stickman.
    static game::StickmanPhysicsAnimation& Driver(game::StickmanPlayer& p) {
        return *p.physicsAnimationController;
    }
    static game::StickmanPhysicsController& Ragdoll(game::StickmanPlayer& p) {
        return *p.physicsAnimationController->physicsController;
    }
    static game::StickmanAnimationController& Model(game::StickmanPlayer& p) {
        return *p.physicsAnimationController->animationController;
    }
    // Steps of 1/60 second, so 30 frames are half a second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    // A contact of the given raw damage (|relative velocity| x |impulse| x 5).
    static engine::Collision Contact(float rawDamage) {
        // The impulse has length 1, so the speed alone sets the damage: 501 gives a speed of
        // 100.2, and 100.2 * 1 * 5 = 501.
        engine::Collision c;
        c.relativeVelocity = {rawDamage / 5.0f, 0, 0};
        c.impulse = {1, 0, 0};
        engine::ContactPoint point;
        point.point = {0, 0, 0};
        point.normal = {0, 1, 0};
        c.contacts.push_back(point);
        return c;
    }

    // The engine is declared first and so destroyed last, after the two services; by then TearDown
    // has already unregistered them.
    engine::Engine engine;
    RecordingEffects effects;
    TestLevel level;
};

}  // namespace stickman_test
