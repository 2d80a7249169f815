#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/samples/PropsSceneDirector.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/props/LimbFire.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"
#include "tests/game/GameTestKit.h"

namespace propstest {

constexpr int groundLayer = 8;
constexpr int stickmanLayer = 9;
constexpr int propsLayer = 12;

inline bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One prop scene (content/Scenes/props-<name>.json) played headless on a session of its own, as
// the runner plays it, except that the scene's director holds its stickman still until the test
// throws it.
struct PropScene : gametest::GameSession {
    game::PropsSceneDirector* director = nullptr;

    PropScene() : GameSession(Start::headless) {}

    // Loads the scene and plays its first frame, so the stickman is a ragdoll.
    bool Load(const std::string& name) {
        if (!LoadTestScene("props-" + name)) return false;
        director = engine.FindObjectOfType<game::PropsSceneDirector>();
        if (director != nullptr) director->launchDelay = 1e9f;
        Frames(1);
        return true;
    }
    game::StickmanPlayer* Player() const { return director ? director->Player() : nullptr; }
    game::StickmanPhysicsController* Ragdoll() const {
        return Player() ? game::LimbFire::RagdollOf(*Player()) : nullptr;
    }
    game::StickmanPhysicsLimb* Limb(const char* name) const {
        return Ragdoll() ? Ragdoll()->GetLimb(name) : nullptr;
    }
    // The first T on the named scene object or below it.
    template <class T>
    static T* Get(const std::string& objectName) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        return object ? object->GetComponentInChildren<T>() : nullptr;
    }
    // Frames until the predicate holds or `seconds` have passed; true when it held.
    template <class Predicate>
    bool RunUntil(Predicate done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !done(); ++i)
            Frames(1);
        return done();
    }
    // A ball of its own for the test: radius 0.2, on `layer`, floating unless `gravity`.
    static engine::Rigidbody* Ball(const engine::Vector3& at, int layer, bool gravity = false,
                                   float mass = 1.0f) {
        engine::GameObject* go = engine::GameObject::Create("Test Ball");
        go->SetLayer(layer);
        go->GetTransform().SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = mass;
        body->useGravity = gravity;
        body->constraints = engine::RigidbodyConstraints::freeze_position_z |
                            engine::RigidbodyConstraints::freeze_rotation_x |
                            engine::RigidbodyConstraints::freeze_rotation_y;
        return body;
    }
    // Every body in the scene is finite.
    bool AllFinite() const {
        for (const engine::Rigidbody* body : engine.FindObjectsOfType<engine::Rigidbody>()) {
            if (!Finite(body->Position()) || !Finite(body->Velocity())) return false;
        }
        return true;
    }
};

// A contact as physics reports it to `receiver`'s behaviours: `other` hit it at `velocity` (the
// other body's, relative to the receiver), touching at `point`.
inline engine::Collision Contact(engine::GameObject& other, const engine::Vector3& velocity,
                                 const engine::Vector3& point) {
    engine::Collision c;
    c.gameObject = &other;
    c.transform = &other.GetTransform();
    c.collider = other.GetComponent<engine::Collider>();
    c.rigidbody = other.GetComponent<engine::Rigidbody>();
    c.relativeVelocity = velocity;
    c.contacts.push_back({point, engine::Vector3(-1.0f, 0.0f, 0.0f), 0.0f, nullptr, c.collider});
    return c;
}

}  // namespace propstest
