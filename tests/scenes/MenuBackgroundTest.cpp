// The main menu's live background as the game ships it, headless: whatever vehicle the player
// rides, at whatever frame rate and with whatever random numbers, the vehicle meets the barrier
// and the menu's own dismount throws the rider in its held slow motion; the play zone, if the
// rider reaches it at all, comes only after the throw.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "game/flow/GameController.h"
#include "game/flow/MapEditorManager.h"
#include "game/services/PrefKeys.h"
#include "game/services/SlowmotionManager.h"
#include "game/vehicles/VehicleController.h"
#include "tests/game/GameTestKit.h"

namespace {

struct MenuRun {
    float throwAt = -1.0f;  // real time of the menu's dismount
    bool zoneBeforeThrow = false;
    bool wheelOffBeforeThrow = false;
    float timeScaleAfter = 1.0f;
};

MenuRun PlayMenu(int vehicle, float dt, unsigned seed) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    engine::Preferences::SetInt(game::PrefKeys::compositionId, vehicle);
    engine::Random::InitState(seed);
    MenuRun run;
    if (!session.Load(0)) return run;
    const int frames = static_cast<int>(8.0f / dt);
    for (int f = 0; f < frames && run.throwAt < 0.0f; ++f) {
        session.engine.Frame(dt);
        const game::SlowmotionManager* slow = game::SlowmotionManager::InstanceIfExist();
        const game::MapEditorManager* map = game::MapEditorManager::instance.Get();
        const game::GameController* controller = game::GameController::instance.Get();
        if (slow != nullptr && slow->isRunningSlowmotion) {
            run.throwAt = engine::Time::RealTime();
            break;
        }
        if (map != nullptr && map->playerEnterPlayZone) run.zoneBeforeThrow = true;
        if (controller != nullptr && controller->vehicleController) {
            for (const auto& wheel : controller->vehicleController->wheels)
                if (wheel.detached) run.wheelOffBeforeThrow = true;
        }
    }
    for (int f = 0; f < 60; ++f)
        session.engine.Frame(dt);
    run.timeScaleAfter = engine::Time::TimeScale();
    return run;
}

TEST(MenuBackground, EveryVehicleMeetsTheBarrierAndTheMenusDismountThrowsTheRider) {
    const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f};
    for (int vehicle = 0; vehicle < 6; ++vehicle) {
        for (const float dt : steps) {
            for (const unsigned seed : {1u, 7u}) {
                const std::string what = "vehicle " + std::to_string(vehicle) + ", frame " +
                                         std::to_string(dt) + " s, seed " + std::to_string(seed);
                const MenuRun run = PlayMenu(vehicle, dt, seed);
                EXPECT_GT(run.throwAt, 0.0f) << what << ": the menu's dismount never came";
                EXPECT_LT(run.throwAt, 6.0f) << what;
                EXPECT_FALSE(run.zoneBeforeThrow) << what;
                EXPECT_FALSE(run.wheelOffBeforeThrow) << what << ": a wheel came off unthrown";
                EXPECT_NEAR(run.timeScaleAfter, 0.02f, 0.005f) << what << ": held slow motion";
            }
        }
    }
}

}  // namespace
