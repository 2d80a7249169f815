#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneReport.h"
#include "game/core/ScenePoolObject.h"

namespace game {

// The testbed scene's director: takes orbiters from the object pool on a routine (copies of a
// template the first time, reused ones after), lets each run its own routine and return to the
// pool, counts its runs in the saved preferences, and reports what happened, so a headless run
// exercises objects, hierarchy, routines, pools and saving end to end.
class TestbedDirector : public engine::Behaviour, public engine::SceneReporter {
public:
    engine::Ref<engine::GameObject> spawnTemplate;
    engine::Ref<engine::GameObject> spawnParent;
    float spawnEvery = 0.25f;
    int maxSpawns = 12;

    int spawned = 0;
    int expired = 0;
    int runs = 0;  // this run's number, counted in the saved preferences

    void Start() override;
    void Report(nlohmann::json& summary) const override;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

private:
    engine::Routine SpawnLoop();
};

// Moves its object along a circle and goes back to the pool after its lifetime.
class TestbedOrbiter : public ScenePoolObject {
public:
    float radius = 1.0f;
    float angularSpeed = 90.0f;  // degrees per second of game time
    float lifetime = 1.0f;

    void Start() override;
    void Create() override;
    void Update() override;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    engine::Vector3 centre{0.0f};

private:
    engine::Routine Expire();
    float angle = 0.0f;
};

}  // namespace game
