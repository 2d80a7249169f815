/*
 * Spawns template copies at intervals until a limit is reached, while each orbiter circles and
 * then destroys itself. The two sides meet in the director's counters: the spawn routine raises
 * spawned, and an orbiter's OnDestroy raises expired.
 */
#include "game/testbed/TestbedDirector.h"

#include <glm/gtc/constants.hpp>

#include "engine/content/ClassRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"

namespace game {

void TestbedDirector::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("spawnTemplate", &TestbedDirector::spawnTemplate)
        .Field("spawnParent", &TestbedDirector::spawnParent)
        .Field("spawnEvery", &TestbedDirector::spawnEvery)
        .Field("maxSpawns", &TestbedDirector::maxSpawns);
}

void TestbedDirector::Start() {
    StartRoutine(SpawnLoop());
}

engine::Routine TestbedDirector::SpawnLoop() {
    // Both conditions are tested again after each wait, so the loop also ends once the template
    // reference no longer holds.
    while (spawned < maxSpawns && spawnTemplate) {
        engine::Transform* parent = spawnParent ? &spawnParent->GetTransform() : nullptr;
        engine::GameObject* copy = engine::Instantiate(*spawnTemplate, parent, false);
        // Just successful copies count, so a failed one is tried again after the next wait. With
        // maxSpawns at 12 the names run from "Orbiter 0" to "Orbiter 11".
        if (copy != nullptr) {
            copy->SetName("Orbiter " + std::to_string(spawned));
            ++spawned;
        }
        co_await engine::WaitSeconds{spawnEvery};
    }
}

void TestbedDirector::Report(nlohmann::json& summary) const {
    summary["spawned"] = spawned;
    summary["expired"] = expired;
    summary["alive"] = engine::FindObjectsOfType<TestbedOrbiter>().size();
}

void TestbedOrbiter::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("radius", &TestbedOrbiter::radius)
        .Field("angularSpeed", &TestbedOrbiter::angularSpeed)
        .Field("lifetime", &TestbedOrbiter::lifetime);
}

void TestbedOrbiter::Start() {
    StartRoutine(Expire());
}

void TestbedOrbiter::Update() {
    // The angle is kept in degrees and converted for the trigonometry alone. At 90 degrees per
    // second, one second of game time brings the object from (radius, 0) to about (0, radius).
    angle += angularSpeed * engine::Time::DeltaTime();
    const float r = glm::radians(angle);
    GetTransform().SetLocalPosition({radius * std::cos(r), radius * std::sin(r), 0.0f});
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

engine::Routine TestbedOrbiter::Expire() {
    co_await engine::WaitSeconds{lifetime};
    engine::Object::Destroy(&GetGameObject());
}

void TestbedOrbiter::OnDestroy() {
    // Counts an orbiter however it was destroyed, not just by its lifetime. The director may
    // already be gone, hence the test.
    if (auto* director = engine::FindObjectOfType<TestbedDirector>()) ++director->expired;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::TestbedDirector, "TestbedDirector")
WRECKWAY_REGISTER_COMPONENT_AS(game::TestbedOrbiter, "TestbedOrbiter")
