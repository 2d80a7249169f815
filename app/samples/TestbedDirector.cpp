/*
 * The director takes orbiters from the scene pool at intervals, and each one circles its centre
 * until its own timer returns it. Start begins that timer on an orbiter's first use and Create on
 * each reuse. An expiring orbiter finds the director and raises its counter, so spawned and
 * expired are kept in one place for Report.
 */
#include "app/samples/TestbedDirector.h"
#include "engine/time/Time.h"

#include <glm/gtc/constants.hpp>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "game/core/ScenePoolManager.h"

namespace game {

void TestbedDirector::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("spawnTemplate", &TestbedDirector::spawnTemplate)
        .Field("spawnParent", &TestbedDirector::spawnParent)
        .Field("spawnEvery", &TestbedDirector::spawnEvery)
        .Field("maxSpawns", &TestbedDirector::maxSpawns);
}

namespace {
constexpr const char* runsKey = "testbed-runs";
}

void TestbedDirector::Start() {
    // A first run finds no stored value and becomes run 1. Saving at once means that a run cut
    // short is still counted.
    runs = engine::Preferences::GetInt(runsKey, 0) + 1;
    engine::Preferences::SetInt(runsKey, runs);
    engine::Preferences::Save();
    StartRoutine(SpawnLoop());
}

engine::Routine TestbedDirector::SpawnLoop() {
    const TestbedOrbiter* prefab =
        spawnTemplate ? spawnTemplate->GetComponent<TestbedOrbiter>() : nullptr;
    // Without a usable template the loop ends at once. A failed spawn is not counted and is tried
    // again after the usual wait.
    while (spawned < maxSpawns && prefab != nullptr) {
        const engine::Vector3 centre =
            spawnParent ? spawnParent->GetTransform().Position() : engine::Vector3(0.0f);
        TestbedOrbiter* orbiter =
            ScenePoolManager::instance()->PopOrCreate(*prefab, centre, engine::IdentityRotation());
        if (orbiter != nullptr) {
            orbiter->centre = centre;
            ++spawned;
        }
        co_await engine::WaitSeconds{spawnEvery};
    }
}

void TestbedDirector::Report(nlohmann::json& summary) const {
    summary["spawned"] = spawned;
    summary["expired"] = expired;
    summary["alive"] = engine::FindObjectsOfType<TestbedOrbiter>().size();
    summary["created"] = engine::FindObjectsOfType<TestbedOrbiter>(true).size();
    summary["runs"] = runs;
}

void TestbedOrbiter::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("radius", &TestbedOrbiter::radius)
        .Field("angularSpeed", &TestbedOrbiter::angularSpeed)
        .Field("lifetime", &TestbedOrbiter::lifetime);
}

void TestbedOrbiter::Start() {
    StartRoutine(Expire());
}

// Taken again from the pool: a fresh orbit.
void TestbedOrbiter::Create() {
    ScenePoolObject::Create();
    // Without this reset a reused orbiter would resume at the angle where its last turn ended.
    // Expire must also be started again, because the earlier routine finished when it pushed the
    // object.
    angle = 0.0f;
    StartRoutine(Expire());
}

void TestbedOrbiter::Update() {
    angle += angularSpeed * engine::Time::DeltaTime();
    // The angle is kept in degrees and converted only for the sine and cosine. At 90 degrees per
    // second, one second moves the object from (radius, 0) to (0, radius) about its centre.
    const float r = glm::radians(angle);
    GetTransform().SetPosition(centre +
                               engine::Vector3(radius * std::cos(r), radius * std::sin(r), 0.0f));
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

engine::Routine TestbedOrbiter::Expire() {
    co_await engine::WaitSeconds{lifetime};
    // During scene teardown the director may already be gone, in which case the expiry goes
    // uncounted but the orbiter is still pushed.
    if (auto* director = engine::FindObjectOfType<TestbedDirector>()) ++director->expired;
    Push();
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::TestbedDirector, "TestbedDirector")
WRECKWAY_REGISTER_COMPONENT_AS(game::TestbedOrbiter, "TestbedOrbiter")
