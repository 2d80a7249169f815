/*
 * Seats a copy of the rider template for each pose that matches a vehicle in the showcase scene,
 * then drives all the vehicles at full gas for 24 frames. It then checks that the riders are still
 * near their vehicles and in the plane, and captures the last frame as an image.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/content/SceneLoader.h"
#include "engine/render/Renderer.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/vehicles/VehicleRider.h"
#include "tests/engine/render/ScreenImage.h"
#include "tests/game/vehicles/VehicleTestKit.h"

namespace vehicletest {
namespace {

// The whole catalogue side by side, every rider seated and every flame lit, drawn to a picture.
TEST(VehicleShowcase, EveryVehicleCarriesItsRidersAndDrawsToAPicture) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    Engine& engine = session.engine;
    ASSERT_TRUE(session.LoadTestScene("VehicleShowcase")) << SceneLoader::LastFault();
    GameObject* riderTemplate = Resources::LoadTemplate("Templates/Stickman/StickmanRider");
    ASSERT_NE(riderTemplate, nullptr);

    std::vector<VehicleController*> vehicles = FindObjectsOfType<VehicleController>();
    ASSERT_EQ(vehicles.size(), 6u) << "every vehicle of the catalogue";
    std::vector<game::VehicleRider*> riders;
    for (VehicleController* vehicle : vehicles) {
        // Remembered so that a vehicle whose name matches no pose set fails below, instead of
        // quietly adding no rider.
        const size_t before = riders.size();
        vehicle->EnableNitro(true);
        vehicle->nitroUsed = true;
        const std::string& name = vehicle->GetGameObject().GetName();
        game::VehicleRider* first = riderTemplate->GetComponent<game::VehicleRider>();
        // The pose sets are read from the template itself. Each pose of a matching set becomes one
        // rider, so five vehicles with one pose and the cart with two give 5 + 2 = 7.
        for (const auto& set : first->vehiclePosesSet) {
            if (set.vehicleName != name) continue;
            for (const auto& pose : set.poses) {
                auto* rider = Instantiate(*riderTemplate)->GetComponent<game::VehicleRider>();
                rider->target.Reset(vehicle);
                rider->LoadVehiclePose(pose);
                riders.push_back(rider);
            }
        }
        EXPECT_GT(riders.size(), before) << vehicle->GetGameObject().GetName() << " has a rider";
    }
    EXPECT_EQ(riders.size(), 7u) << "the cart carries two";
    // 24 frames of 1/60 s are 0.4 s of driving; the gas is given again before each frame.
    for (int i = 0; i < 24; ++i) {
        for (VehicleController* vehicle : vehicles)
            vehicle->VehicleInput(game::VehicleInput{1.0f});
        engine.Frame(1.0f / 60.0f);
    }
    // Every rider is still on its vehicle, in the plane.
    for (game::VehicleRider* rider : riders) {
        const Vector3 pelvis = rider->Ragdoll()->GetLimb("spine0")->GetTransform().Position();
        // This is the vehicle object's own position, not that of a seat part, hence the wide limit
        // of 1.2.
        const Vector3 seat = rider->target->GetTransform().Position();
        EXPECT_LT(glm::length(pelvis - seat), 1.2f) << rider->target->GetGameObject().GetName();
        EXPECT_NEAR(pelvis.z, 0.0f, 1e-3f);
    }
    SDL_Surface* image = rendertest::CaptureImage(engine);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 1280);
    // The captured surface belongs to the test, which has to free it.
    SDL_FreeSurface(image);
}

}  // namespace
}  // namespace vehicletest
