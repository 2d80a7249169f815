#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneReport.h"

namespace game {

// The testbed scene's director: spawns copies of a template on a routine, lets each run its own
// routine and expire, and reports what happened, so a headless run exercises objects, hierarchy,
// routines and destruction end to end.
class TestbedDirector : public engine::Behaviour, public engine::SceneReporter {
public:
    engine::Ref<engine::GameObject> spawnTemplate;
    engine::Ref<engine::GameObject> spawnParent;
    float spawnEvery = 0.25f;
    int maxSpawns = 12;

    int spawned = 0;
    int expired = 0;

    void Start() override;
    void Report(nlohmann::json& summary) const override;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

private:
    engine::Routine SpawnLoop();
};

// Moves its object along a circle and destroys it after its lifetime.
class TestbedOrbiter : public engine::Behaviour {
public:
    float radius = 1.0f;
    float angularSpeed = 90.0f;  // degrees per second of game time
    float lifetime = 1.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

private:
    engine::Routine Expire();
    float angle = 0.0f;
};

}  // namespace game
