#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/time/Time.h"
#include "game/effects/IVehicleEffects.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/vehicles/IVehicleLevel.h"
#include "game/vehicles/VehicleController.h"
#include "tests/game/GameTestKit.h"

namespace vehicletest {

using namespace engine;
using game::VehicleController;

constexpr int groundLayer = 8;
constexpr int stickmanLayer = 9;
constexpr int vehicleLayer = 11;

// Stands in for the level: records what vehicles and their spawner tell it.
struct RecordingLevel : game::IVehicleLevel {
    RecordingLevel() { Register(this); }
    ~RecordingLevel() override { Unregister(this); }

    void OnWheelsCollision() override {
        ++wheelCollisions;
        if (onWheelsCollision) onWheelsCollision();
    }
    bool GetVehicleSpawnPosition(Vector3& position) const override {
        if (!hasSpawnPoint) return false;
        position = spawnPoint;
        return true;
    }
    void SetLevelVehicle(VehicleController& vehicle) override { this->vehicle.Reset(&vehicle); }
    void SetLevelPlayer(game::StickmanPlayer& p) override { player.Reset(&p); }
    void ApplySkinToPlayer(game::StickmanPlayer& p) override { skinned.emplace_back(&p); }
    void SetCameraTarget(Transform& target) override { cameraTarget.Reset(&target); }
    void LoadVehicleShopData() override { ++shopLoads; }

    int wheelCollisions = 0;
    std::function<void()> onWheelsCollision;
    bool hasSpawnPoint = true;
    Vector3 spawnPoint{0.0f};
    Ref<VehicleController> vehicle;
    Ref<game::StickmanPlayer> player;
    std::vector<Ref<game::StickmanPlayer>> skinned;
    Ref<Transform> cameraTarget;
    int shopLoads = 0;
};

// Stands in for the effects manager: records the gears it is asked for.
struct RecordingEffects : game::IVehicleEffects {
    RecordingEffects() { Register(this); }
    ~RecordingEffects() override { Unregister(this); }
    void SummonGearParticle(const Vector3& position, const Quaternion& rotation) override {
        gears.push_back({position, rotation});
    }
    struct Gear {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Gear> gears;
};

// A world with the game's layers: riders do not collide with their vehicles.
struct VehicleWorld : gametest::GameFixture {
    VehicleWorld() {
        EnterScene(1);
        Physics::SetDefaultSolverIterations(8);
        Physics::IgnoreLayerCollision(stickmanLayer, vehicleLayer);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(Time::FixedDeltaTime());
    }

    GameObject* Block(const Vector3& centre, const Vector3& size, float degrees = 0.0f,
                      std::string name = "Ground") {
        GameObject* go = GameObject::Create(std::move(name));
        go->SetLayer(groundLayer);
        go->GetTransform().SetPositionAndRotation(
            centre, glm::angleAxis(glm::radians(degrees), Vector3(0, 0, 1)));
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // A long slope falling to the right at `degrees`, its top surface through (0, 0).
    GameObject* Slope(float degrees) {
        const float phi = glm::radians(-degrees);
        const Vector3 up(-std::sin(phi), std::cos(phi), 0.0f);
        return Block(up * -0.5f, Vector3(400.0f, 1.0f, 10.0f), -degrees, "Slope");
    }
    // A vehicle template from the catalogue, placed at a point.
    VehicleController* SpawnTemplate(const std::string& path, const Vector3& at,
                                     const Quaternion& rotation = IdentityRotation()) {
        GameObject* source = Resources::LoadTemplate(path);
        EXPECT_NE(source, nullptr) << path;
        if (source == nullptr) return nullptr;
        GameObject* go = Instantiate(*source, at, rotation);
        return go ? go->GetComponent<VehicleController>() : nullptr;
    }
};

// Where a point fixed to a body is at the last physics step. Vehicles and riders are drawn
// between steps, so seats and limbs are compared as physics has them.
inline engine::Vector3 SteppedPosition(const engine::Transform& point) {
    const auto* body = point.GetGameObject().GetComponentInParent<engine::Rigidbody>();
    if (body == nullptr) return point.Position();
    const engine::Transform& bodyTransform = body->GetTransform();
    const engine::Vector3 local = bodyTransform.InverseTransformPoint(point.Position());
    return body->Position() + body->Rotation() * (local * bodyTransform.LossyScale());
}

}  // namespace vehicletest
