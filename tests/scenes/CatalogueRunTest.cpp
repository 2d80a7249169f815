// Every vehicle of the catalogue on level 0, played by the headless runner's driver: each brings
// its rider down the ramp to a paid run, and no vehicle is the best at everything.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/content/SceneLoader.h"
#include "engine/platform/Preferences.h"
#include "game/flow/GameController.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStatsManager.h"
#include "game/vehicles/VehicleManager.h"
#include "tests/game/GameTestKit.h"

namespace {

// Holds one vehicle's figures, each the mean over the runs RunVehicle plays. They start at zero
// because the runs are summed into them.
struct Measured {
    std::string name;
    float airTime = 0.0f;
    float height = 0.0f;
    float distance = 0.0f;
};

// The mean of a few runs of one vehicle, nitro on where it has one.
Measured RunVehicle(int vehicle, bool& everyRunPaid, int& catalogueSize) {
    // Each entry is dismount time, dismount progress and ramp height. The time of -1 in the first
    // leaves the dismount control untouched.
    const app::AutoplayInputs inputs[] = {
        {-1.0f, 0.0f, 0.5f}, {1.8f, 0.5f, 0.5f}, {2.4f, 0.8f, 1.0f}};
    Measured m;
    for (const app::AutoplayInputs& in : inputs) {
        gametest::GameSession session(gametest::GameSession::Start::headless);
        // Vehicle and nitro are saved before Load so that the level starts with them.
        engine::Preferences::SetInt(game::PrefKeys::compositionId, vehicle);
        engine::Preferences::SetInt(game::PrefKeys::useNitro, 1);
        EXPECT_TRUE(session.Load(1)) << engine::SceneLoader::LastFault();
        game::GameController* level = game::GameController::instance.Get();
        // Without a controller there is nothing to measure, so the means so far are returned and
        // catalogueSize keeps its old value.
        if (level == nullptr) return m;
        app::Autoplay autoplay(in);
        // Ends when the driver reports it is done, or after 60 * 90 = 5400 frames, so a run that
        // never finishes cannot hang the test.
        for (int frame = 0; frame < 60 * 90 && autoplay.Step(); ++frame)
            session.Frames(1);
        catalogueSize = static_cast<int>(level->vehicleManager->presets.size());
        m.name = level->vehicleManager->presets[static_cast<size_t>(vehicle)].vehicleName;
        const game::RaceStats& stats = game::RaceStatsManager::instance->currentRaceStats;
        // The flag is and-ed with its old value, so one unpaid run keeps it false whatever the
        // later runs do.
        everyRunPaid = everyRunPaid && level->gameState() == game::GameState::after_gameplay &&
                       stats.totalMoneyEarned > 0;
        // The divisor is the number of entries in inputs; change both together or the means are
        // wrong.
        m.airTime += stats.airTime / 3.0f;
        m.height += stats.maxHeight / 3.0f;
        m.distance += stats.maxDistance / 3.0f;
    }
    return m;
}

TEST(CatalogueRun, EveryVehicleRidesLevelZeroAndNoneLeadsInEverything) {
    std::vector<Measured> measured;
    // Starts at 1 only to let the loop in; the first vehicle's run then replaces it with the real
    // preset count.
    int catalogueSize = 1;
    for (int vehicle = 0; vehicle < catalogueSize; ++vehicle) {
        bool paid = true;
        measured.push_back(RunVehicle(vehicle, paid, catalogueSize));
        EXPECT_TRUE(paid) << measured.back().name << " ended every run with results and money";
        std::printf("%-14s air %.2f s  height %.2f m  distance %.2f m\n",
                    measured.back().name.c_str(), measured.back().airTime, measured.back().height,
                    measured.back().distance);
    }
    EXPECT_GE(measured.size(), 6u);
    // The strict comparison keeps the earlier vehicle on a tie: values 2, 3, 3 give index 1.
    auto leader = [&](float Measured::*value) {
        size_t best = 0;
        for (size_t i = 1; i < measured.size(); ++i) {
            if (measured[i].*value > measured[best].*value) best = i;
        }
        return best;
    };
    const size_t air = leader(&Measured::airTime);
    // Leading in two of the three measures is allowed; only the same index for all three fails.
    EXPECT_FALSE(air == leader(&Measured::height) && air == leader(&Measured::distance))
        << measured[air].name << " leads in air time, height and distance";
}

}  // namespace
