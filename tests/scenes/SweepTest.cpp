// The level sweep played for real: child processes of the executable, each an autoplayed run of a
// level, and the table and JSON they add up to.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/scenes/WreckwayProcess.h"

namespace {

using scenetest::LastLine;
using scenetest::RunResult;
using scenetest::RunWreckway;

// The result is a reference into the summary passed in, so it lives only as long as that summary.
// A caller that hands over a temporary has to copy the result, as the later tests do by taking it
// by value. The summary must already hold a non-empty "levels" array.
const nlohmann::json& Level0(const nlohmann::json& summary) {
    return summary["levels"][0];
}

TEST(Sweep, ASmallSweepOfLevel0ReportsEveryFieldTheSameWhateverRunsAtOnce) {
    const RunResult first = RunWreckway("--sweep --levels 0 --runs 8 --jobs 4 --seed 3");
    // Only the number of jobs differs from the first run, so any dependence on which child
    // finishes first would show up as a difference between the two outputs.
    const RunResult second = RunWreckway("--sweep --levels 0 --runs 8 --jobs 2 --seed 3");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output, second.output) << "the same seed gives the same table";
    const nlohmann::json summary = LastLine(first.output);
    ASSERT_TRUE(summary.is_object()) << first.output;
    EXPECT_EQ(summary["seed"], 3);
    EXPECT_EQ(summary["runs_per_level"], 8);
    const nlohmann::json& vehicles = summary["vehicles"];
    ASSERT_GE(vehicles.size(), 2u);
    ASSERT_EQ(summary["levels"].size(), 1u);
    const nlohmann::json& level = Level0(summary);
    EXPECT_EQ(level["level"], 0);
    EXPECT_EQ(level["scene"], "Level0");
    EXPECT_EQ(level["runs"], 8);
    EXPECT_EQ(level["has_goal"], true);
    const double rate = level["goal_rate"].get<double>();
    // Exact comparison of doubles works here because 8 is a power of two: a count divided by it
    // has no rounding, as 3 / 8 = 0.375.
    EXPECT_EQ(rate, level["goal_completed"].get<double>() / 8.0);
    EXPECT_LE(level["money_median"].get<double>(), level["money_best"].get<double>());
    EXPECT_GT(level["money_best"].get<double>(), 0.0);
    EXPECT_GT(level["longest_distance"].get<double>(), 0.0);
    for (const char* zero : {"never_ended", "killed", "non_finite", "errors"})
        EXPECT_EQ(level[zero], 0) << zero;
    EXPECT_TRUE(level["torso_out_of_view_frames"].is_number());
    // Each vehicle plays in turn: the runs share out evenly.
    // Their goal rates add up to the level's completed goals.
    ASSERT_EQ(level["vehicles"].size(), vehicles.size());
    double completedByVehicles = 0.0;
    for (size_t v = 0; v < vehicles.size(); ++v) {
        const nlohmann::json& vehicle = level["vehicles"][v];
        EXPECT_EQ(vehicle["name"], vehicles[v]);
        // The first 8 % n vehicles take one run more than the rest: with 3 vehicles the shares are
        // 3, 3 and 2.
        EXPECT_EQ(vehicle["runs"].get<size_t>(), 8 / vehicles.size() + (v < 8 % vehicles.size()))
            << vehicle;
        EXPECT_TRUE(vehicle["money_median"].is_number()) << vehicle;
        // Asserted rather than expected, since reading a null as a double on the next line would
        // throw.
        ASSERT_TRUE(vehicle["goal_rate"].is_number()) << vehicle;
        completedByVehicles += vehicle["goal_rate"].get<double>() * vehicle["runs"].get<double>();
    }
    // A tolerance is needed because a rate such as 1/3 is already rounded before it is multiplied
    // back by its runs.
    EXPECT_NEAR(completedByVehicles, level["goal_completed"].get<double>(), 1e-9);
    EXPECT_FALSE(level["best_vehicles"].empty());
    EXPECT_EQ(summary["every_vehicle_best_somewhere"], summary["never_best"].empty());
    EXPECT_NE(first.output.find("Level 0  Level0  (8 runs)"), std::string::npos) << first.output;
}

TEST(Sweep, LevelsThatAreNoListOrNotInTheBuildListAreRefused) {
    const int validation = static_cast<int>(CLI::ExitCodes::ValidationError);
    // In the last list level 0 is valid, but the unknown 99 still has to refuse the whole sweep.
    for (const char* levels : {"x", "1-0", "0,", "-2", "99", "0,99"}) {
        const RunResult result = RunWreckway(std::string("--sweep --runs 1 --levels ") + levels);
        EXPECT_EQ(result.exitCode, validation) << levels << "\n" << result.output;
        EXPECT_EQ(result.output.find('{'), std::string::npos) << "no run was played: " << levels;
    }
}

TEST(Sweep, ARunPastTheTimeoutIsKilledAndCountedWithoutHoldingTheSweep) {
    // With two jobs for three runs, the third can start only once a killed run has given up its
    // place, so a count of 3 also shows that places are freed.
    const RunResult result = RunWreckway("--sweep --levels 0 --runs 3 --jobs 2 --timeout 0.05");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const nlohmann::json level = Level0(LastLine(result.output));
    EXPECT_EQ(level["killed"], 3) << result.output;
    EXPECT_EQ(level["never_ended"], 3);
    // Killed runs are counted apart from errors, yet they still make the sweep exit with 1.
    EXPECT_EQ(level["errors"], 0);
    EXPECT_NE(result.output.find("killed: ran past the timeout"), std::string::npos);
}

TEST(Sweep, Level0PlaysCleanWithTheTorsoInViewInEveryFrame) {
    const RunResult result = RunWreckway("--sweep --levels 0 --runs 40 --jobs 4 --seed 16");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const nlohmann::json level = Level0(LastLine(result.output));
    ASSERT_EQ(level["runs"], 40) << result.output;
    // The small sweep above only asks that the torso count is a number; here it must be zero over
    // all 40 runs.
    for (const char* zero : {"errors", "non_finite", "never_ended", "torso_out_of_view_frames"})
        EXPECT_EQ(level[zero], 0) << zero << "\n" << result.output;
}

}  // namespace
