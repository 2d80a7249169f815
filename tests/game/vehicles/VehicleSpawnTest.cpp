/*
 * Checks how the vehicle manager turns the saved vehicle index and nitro flag into a spawned
 * vehicle with its riders, and how it replaces them later. A test first saves the preferences and
 * sets up the level, then calls Manager(), whose single step makes the first spawn from those
 * values. The recording level takes the place of the game's level and keeps what the manager hands
 * it: the vehicle, the player, the camera target and the dressed ragdolls. Later spawns are driven
 * directly on the manager, and a step follows wherever a test needs the replaced objects to be
 * really gone.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "game/services/PrefKeys.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleRider.h"
#include "tests/game/vehicles/VehicleTestKit.h"

namespace vehicletest {
namespace {

using game::VehicleManager;
using game::VehicleRider;

// Hinges on the ragdoll other than its own skeleton joints: the joints to the vehicle.
int ConnectionJoints(const VehicleRider& rider) {
    int count = 0;
    for (const auto& limb : rider.Ragdoll()->physicsLimbs) {
        // A limb can carry several hinges, and the one held in hj ties it to the skeleton. Joints
        // waiting to be destroyed are left out, so a released rider counts 0 even before the
        // engine has removed them.
        for (HingeJoint* joint : limb->GetGameObject().GetComponents<HingeJoint>()) {
            if (joint != limb->hj.Get() && !joint->IsDestroyPending()) ++count;
        }
    }
    return count;
}

// Notes the order in which objects are destroyed.
struct DestroyProbe : Behaviour {
    // Borrowed from the test, which must keep the list alive until the probed objects are gone;
    // while it is null, nothing is noted.
    std::vector<std::string>* order = nullptr;
    void OnDestroy() override {
        if (order)
            order->push_back(GetGameObject().GetName() +
                             std::to_string(GetGameObject().InstanceId()));
    }
};

// A level with a floor whose top lies at y = 0 (centre -0.5, height 1), so vehicles spawn 2 above
// it and drop. A test that wants another spawn point must set it before calling Manager().
struct VehicleSpawnTest : VehicleWorld {
    VehicleSpawnTest() {
        level.spawnPoint = Vector3(5.0f, 2.0f, 0.0f);
        Block(Vector3(0.0f, -0.5f, 0.0f), Vector3(400.0f, 1.0f, 4.0f));
    }
    static void Save(int compositionId, int useNitro) {
        Preferences::SetInt(game::PrefKeys::compositionId, compositionId);
        Preferences::SetInt(game::PrefKeys::useNitro, useNitro);
        Preferences::Save();
        // Reloads the preferences, so the manager reads the values from the file as it would after
        // a real start.
        gametest::TempDataFolder::Relaunch();
    }
    // The catalogue of the game placed in the level; it spawns on its first frame.
    VehicleManager* Manager() {
        GameObject* source = Resources::LoadTemplate("Vehicles/VehicleManager");
        EXPECT_NE(source, nullptr);
        GameObject* go = source ? Instantiate(*source) : nullptr;
        VehicleManager* manager = go ? go->GetComponent<VehicleManager>() : nullptr;
        // The step runs the spawn, so the saved values must be in place before this call.
        Steps(1);
        return manager;
    }
    // Marks the vehicles at these catalogue indices as bought.
    static void Own(const VehicleManager& manager, std::initializer_list<int> ids) {
        for (const int id : ids) {
            // Indices past the end are skipped, so a test may list more than the catalogue holds.
            // Only the upper end is checked: ids must not be negative.
            if (id >= static_cast<int>(manager.presets.size())) continue;
            Preferences::SetInt(game::PrefKeys::VehiclePurchaseKey(
                                    manager.presets[static_cast<size_t>(id)].vehicleName),
                                1);
        }
    }
    // How many vehicles the catalogue holds.
    static int CatalogueSize() {
        // Reads the presets from the template without placing it in the level, so asking for the
        // size spawns nothing.
        GameObject* source = Resources::LoadTemplate("Vehicles/VehicleManager");
        return source ? static_cast<int>(source->GetComponent<VehicleManager>()->presets.size())
                      : 0;
    }
    std::vector<Ref<GameObject>> Spawned(const VehicleManager& m) {
        // Returns a copy of the references, empty when nothing is spawned. A test can keep it
        // across a respawn and ask which of the old objects still live.
        return m.currentCompositionObjects.value_or(std::vector<Ref<GameObject>>{});
    }
    RecordingLevel level;
};

TEST_F(VehicleSpawnTest, SavedVehicleWithNitroSpawnsAtTheSpawnPointWithItsTwoRiders) {
    Save(2, 1);
    VehicleManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(level.shopLoads, 1);
    EXPECT_EQ(manager->currentVehicleCompositionID, 2);
    VehicleController* cart = manager->currentVehicle.Get();
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetGameObject().GetName(), "Cart");
    EXPECT_TRUE(cart->nitroUsed);
    EXPECT_TRUE(cart->nitroParticle->GetGameObject().ActiveSelf());
    // Spawned at the spawn point, then settled a step under gravity.
    EXPECT_NEAR(cart->GetTransform().Position().x, 5.0f, 0.05f);
    EXPECT_NEAR(cart->GetTransform().Position().y, 2.0f, 0.1f);
    EXPECT_EQ(level.vehicle.Get(), cart);
    EXPECT_EQ(level.cameraTarget.Get(), cart->cameraFollowTarget.Get());

    // The vehicle first, then the riders in unit order; both seated, only the driver is the
    // player and wears the outfit.
    const auto objects = Spawned(*manager);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].Get(), &cart->GetGameObject());
    auto* driver = objects[1]->GetComponent<VehicleRider>();
    auto* passenger = objects[2]->GetComponent<VehicleRider>();
    ASSERT_TRUE(driver && passenger);
    EXPECT_EQ(manager->playerRider.Get(), driver);
    EXPECT_EQ(level.player.Get(), driver->stickman.Get());
    ASSERT_EQ(level.skinned.size(), 1u);
    EXPECT_EQ(level.skinned[0].Get(), driver->stickman.Get());
    EXPECT_EQ(ConnectionJoints(*driver), 5);
    EXPECT_EQ(ConnectionJoints(*passenger), 5);
    // Only the driver's ragdoll gets the stronger joints; the passenger keeps the default ones.
    EXPECT_EQ(driver->Ragdoll()->jointsFrequencyState(),
              game::JointsFrequencyState::strong_1_joint);
    EXPECT_EQ(passenger->Ragdoll()->jointsFrequencyState(),
              game::JointsFrequencyState::default_joint);
    for (VehicleRider* rider : {driver, passenger}) {
        const game::StickmanPhysicsLimb* pelvis = rider->Ragdoll()->GetLimb("spine0");
        // With the spawn point at x = 5, the pelvis must lie at most 1 behind it and 0.8 ahead,
        // which shows the riders were moved along with the vehicle.
        EXPECT_LT(pelvis->GetTransform().Position().x, 5.8f);
        EXPECT_GT(pelvis->GetTransform().Position().x, 4.0f);
    }

    // Landed and under gas, the riders stay on board.
    Steps(40);
    // Taken after the drop has settled, so the distance checked below comes from driving alone.
    const float landedAt = cart->GetTransform().Position().x;
    for (int i = 0; i < 60; ++i) {
        cart->VehicleInput(game::VehicleInput{1.0f});
        Steps(1);
    }
    for (const auto& wheel : cart->wheels)
        EXPECT_FALSE(wheel.detached) << "spawning and landing tear nothing off";
    const Vector3 seat = SteppedPosition(cart->GetPart("Seat")->partObject->GetTransform());
    const Vector3 pelvis = SteppedPosition(driver->Ragdoll()->GetLimb("spine0")->GetTransform());
    EXPECT_GT(cart->GetTransform().Position().x, landedAt + 2.0f);
    // Measured to the seat part itself, so the limit can be far tighter than one to the vehicle's
    // centre.
    EXPECT_LT(glm::length(seat - pelvis), 0.15f);
}

TEST_F(VehicleSpawnTest, TheBarrierTearsAWheelOffAndTheReleasedRiderFliesOn) {
    // Down a slope into the barrier at its foot; the impact lets the rider go as the dismount
    // does: the joints to the vehicle first, then every wheel left.
    Save(0, 0);
    const float degrees = 15.0f;
    // A turn of -15 degrees about z makes +x point downhill. The spawn point, 40 up the slope and
    // 0.8 off its surface, comes out at about (-38.4, 11.1).
    const Quaternion along = glm::angleAxis(glm::radians(-degrees), Vector3(0, 0, 1));
    level.spawnPoint = along * Vector3(-40.0f, 0.8f, 0.0f);
    Slope(degrees);
    // The slope ends at the origin. The barrier starts there and reaches to x = 0.6, with its top
    // at y = 0.4.
    const Vector3 foot(0.0f);
    // As low as level 0's: it stops the wheels, and a rider thrown on over it clears it.
    Block(foot + Vector3(0.3f, 0.2f, 0.0f), Vector3(0.6f, 0.4f, 4.0f), 0.0f, "Barrier");
    VehicleManager* manager = Manager();
    VehicleController* bike = manager->currentVehicle.Get();
    ASSERT_NE(bike, nullptr);
    // Vehicles spawn upright: turn this one onto the slope.
    bike->GetComponent<Rigidbody>()->SetRotation(along);
    const Rigidbody* pelvisBody = manager->playerRider->Ragdoll()->GetLimb("spine0")->rb.Get();
    const Rigidbody* chassis = bike->GetComponent<Rigidbody>();
    float fastest = 0.0f;
    float pelvisAtTearOff = 0.0f;
    float chassisAtTearOff = 0.0f;
    // Called at the moment of the impact. Both speeds are read before the joints and wheels are
    // let go, so they show what the crash did and not what the release did.
    level.onWheelsCollision = [&] {
        pelvisAtTearOff = glm::length(pelvisBody->Velocity());
        chassisAtTearOff = glm::length(chassis->Velocity());
        manager->ClearPlayerRiderJoints();
        bike->DetachAllWheels();
    };
    // The limit ends the loop if the bike never reaches the barrier; the count checked below then
    // fails.
    for (int i = 0; i < 400 && level.wheelCollisions == 0; ++i) {
        bike->VehicleInput(game::VehicleInput{1.0f});
        // Sampled before the step, so the peak holds speeds from the approach only and nothing
        // from the impact.
        fastest = std::max(fastest, glm::length(pelvisBody->Velocity()));
        Steps(1);
    }
    ASSERT_EQ(level.wheelCollisions, 1) << "the throw stops further tear-offs";
    // The chassis stops dead; the rider, held on a sprung seat frame, keeps its speed for the
    // throw.
    EXPECT_LT(chassisAtTearOff, 0.3f * fastest);
    // Both limits are shares of the peak: at a peak of 10 the chassis must be below 3 while the
    // pelvis still moves faster than 7.5.
    EXPECT_GT(pelvisAtTearOff, 0.75f * fastest);
    EXPECT_GT(bike->GetTransform().Position().x, foot.x - 1.5f) << "torn off at the barrier";
    for (const auto& wheel : bike->wheels)
        EXPECT_TRUE(wheel.detached);
    const VehicleRider* rider = manager->playerRider.Get();
    EXPECT_EQ(ConnectionJoints(*rider), 0);
    // Time for the rider to fly clear of the barrier.
    Steps(25);
    const Vector3 pelvis = rider->Ragdoll()->GetLimb("spine0")->GetTransform().Position();
    // The barrier's far face is 0.6 past its foot.
    EXPECT_GT(pelvis.x, foot.x + 0.6f) << "thrown over the barrier";
    EXPECT_LT(bike->GetTransform().Position().x, foot.x + 0.5f) << "the bike stays behind it";
}

TEST_F(VehicleSpawnTest, WithoutNitroTheFlameStaysHidden) {
    Save(0, 0);
    VehicleManager* manager = Manager();
    VehicleController* bike = manager->currentVehicle.Get();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->GetGameObject().GetName(), "Bike");
    EXPECT_FALSE(bike->nitroUsed);
    EXPECT_FALSE(bike->nitroParticle->GetGameObject().ActiveSelf());
}

TEST_F(VehicleSpawnTest, AStoredIndexOutsideTheCatalogueFallsBackToTheFirstVehicle) {
    // The size itself is the first index past the end: with six vehicles 0 to 5 are valid and 6 is
    // not. The others lie far above the range and below zero.
    for (int stored : {CatalogueSize(), 99, -3}) {
        SCOPED_TRACE(stored);
        Save(stored, 0);
        // Made anew in each pass, so exactly one error is expected per bad index.
        LogCapture log;
        VehicleManager* manager = Manager();
        ASSERT_NE(manager->currentVehicle.Get(), nullptr);
        EXPECT_EQ(manager->currentVehicle->GetGameObject().GetName(), "Bike");
        EXPECT_EQ(manager->currentVehicleCompositionID, 0);
        EXPECT_EQ(log.CountLevel(LogLevel::error), 1);
        EXPECT_EQ(Preferences::GetInt(game::PrefKeys::compositionId), stored)
            << "the saved value is left for the shop to replace";
        // Destroying only marks the object, so the manager can still be called on the next line to
        // remove its vehicle and riders. The step then carries out both, and the next pass starts
        // with an empty level.
        Object::Destroy(&manager->GetGameObject());
        manager->DeleteCurrentVehicleComposition();
        Steps(1);
    }
}

TEST_F(VehicleSpawnTest, EverySpawnReplacesTheWholeCompositionAndTheVariantButtonWraps) {
    Save(2, 0);
    VehicleManager* manager = Manager();
    // The variant button passes over vehicles not bought, so the others must be owned for it to
    // visit them in turn. Index 0 needs no mark, as the first vehicle is owned from the start.
    Own(*manager, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const auto first = Spawned(*manager);
    ASSERT_EQ(first.size(), 3u);
    std::vector<std::string> order, expected;
    for (const auto& object : first) {
        // Names and ids are collected while the objects still live. The id tells apart two riders
        // that share a name.
        object->AddComponent<DestroyProbe>()->order = &order;
        expected.push_back(object->GetName() + std::to_string(object->InstanceId()));
    }
    // A released rider goes too, and the vehicle goes first.
    manager->ClearPlayerRiderJoints();
    manager->SpawnNewVehicleComposition();
    Steps(1);
    for (const auto& object : first)
        EXPECT_FALSE(object.IsLiving());
    // The spawned list starts with the vehicle, so equal lists mean it was destroyed before its
    // riders, and each object once.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(manager->currentVehicle->GetGameObject().GetName(), "RocketBoard");
    EXPECT_EQ(Spawned(*manager).size(), 2u);
    EXPECT_EQ(level.player.Get(), manager->playerRider->stickman.Get());

    // The rocket board is index 3, so with six vehicles this loop spawns 4 and 5, and the call
    // after it wraps to 0. No step runs in between, so each spawn also has to replace one made in
    // the same frame.
    for (int next = 4; next < CatalogueSize(); ++next)
        manager->SpawnNewVehicleComposition();
    manager->SpawnNewVehicleComposition();  // past the last vehicle
    Steps(1);
    EXPECT_EQ(manager->currentVehicleCompositionID, 0);
    EXPECT_EQ(manager->currentVehicle->GetGameObject().GetName(), "Bike");
    gametest::TempDataFolder::Relaunch();
    // The default of -1 tells a missing key from a saved 0.
    EXPECT_EQ(Preferences::GetInt(game::PrefKeys::compositionId, -1), 0) << "saved to the file";
}

// The variant button skips what the player has not bought, and marks the vehicle it picks as
// the one in use.
TEST_F(VehicleSpawnTest, TheVariantButtonStepsThroughOwnedVehiclesOnly) {
    Save(0, 0);
    VehicleManager* manager = Manager();
    ASSERT_GE(CatalogueSize(), 5);
    Own(*manager, {2, 4});
    std::vector<int> visited;
    // Four presses make one full round and one more: from 0 over 1 to 2, over 3 to 4, over 5 back
    // to 0, then to 2 again.
    for (int press = 0; press < 4; ++press) {
        manager->SpawnNewVehicleComposition();
        Steps(1);
        visited.push_back(manager->currentVehicleCompositionID);
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 4, 0, 2}));
    EXPECT_EQ(Preferences::GetInt(game::PrefKeys::compositionId), 2);
    // The purchase state is 0 for not bought, 1 for owned and 2 for the vehicle in use.
    const auto state = [manager](int id) {
        return Preferences::GetInt(game::PrefKeys::VehiclePurchaseKey(
            manager->presets[static_cast<size_t>(id)].vehicleName));
    };
    EXPECT_EQ(state(2), 2);
    // Vehicle 4 was in use after the second press and must have dropped back to merely owned when
    // the button moved on.
    EXPECT_EQ(state(4), 1);
    EXPECT_EQ(state(1), 0) << "a vehicle not bought stays not bought";
}

TEST_F(VehicleSpawnTest, APreviewLeavesTheCameraAlone) {
    Save(0, 0);
    VehicleManager* manager = Manager();
    Transform* followed = level.cameraTarget.Get();
    ASSERT_NE(followed, nullptr);
    // The second argument makes this a preview: the level is given the new vehicle, but its camera
    // target is not replaced.
    manager->SpawnCurrentVehicleComposition(1, true);
    Steps(1);
    EXPECT_EQ(manager->currentVehicle->GetGameObject().GetName(), "Car");
    EXPECT_FALSE(level.cameraTarget.IsLiving()) << "it still points at the bike's, now gone";
    EXPECT_EQ(level.vehicle.Get(), manager->currentVehicle.Get());
    // Spawning the same vehicle for real hands over the camera within the call, so no step is
    // needed before the check.
    manager->SpawnCurrentVehicleComposition("Car", false);
    EXPECT_EQ(level.cameraTarget.Get(), manager->currentVehicle->cameraFollowTarget.Get());
    // A vehicle can have several compositions: this one seats a single rider, while the cart's
    // usual spawn seats two. Unknown names give null here, unlike a bad saved index, which falls
    // back to the first vehicle.
    EXPECT_EQ(manager->GetComposition("Cart", "solo")->units.size(), 1u);
    EXPECT_EQ(manager->GetComposition("Cart", "trio"), nullptr);
    EXPECT_EQ(manager->GetPreset("Tank"), nullptr);
    (void)followed;
}

}  // namespace
}  // namespace vehicletest
