/*
 * Pins down the two pure steps of planning a sweep: reading a list of levels from text, and
 * drawing the runs of one level from a seed. Both are called directly and no run is started, so a
 * failure here lies in the parsing or the drawing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Sweep.h"

namespace {

TEST(SweepPlan, LevelListsReadAsNumbersAndRangesInOrderEachOnce) {
    struct Case {
        std::string text;
        std::optional<std::vector<int>> levels;
    };
    // Results come out ascending whatever the order typed, with overlaps merged: "7,1-2,2" gives
    // 1, 2, 7. One bad part rejects the whole text, so "1," yields nullopt and not level 1.
    const std::vector<Case> cases = {
        {"0", std::vector<int>{0}},
        {"0,3,5-7", std::vector<int>{0, 3, 5, 6, 7}},
        {"7,1-2,2", std::vector<int>{1, 2, 7}},
        {"1-19",
         std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"", std::nullopt},
        {"1,", std::nullopt},
        {"3-1", std::nullopt},
        {"-1", std::nullopt},
        {"1-", std::nullopt},
        {"a", std::nullopt},
        {"1 ,2", std::nullopt},
        {"1-2-3", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::ParseLevelList(c.text), c.levels) << "\"" << c.text << "\"";
}

TEST(SweepPlan, RunsAreDrawnFromTheSeedAndTakeEveryVehicleInTurn) {
    // Level 4, 24 runs, seed 9, 6 vehicles: 24 / 6 gives each vehicle 4 runs, 2 of them with
    // nitro.
    const std::vector<app::SweepRun> plan = app::PlanLevel(4, 24, 9, 6);
    // Must stop the test on failure, since the last loop indexes the plan by position.
    ASSERT_EQ(plan.size(), 24u);
    std::vector<int> perVehicle(6, 0), nitro(6, 0);
    for (const app::SweepRun& run : plan) {
        EXPECT_EQ(run.level, 4);
        EXPECT_GE(run.rampHeight, 0.0f);
        EXPECT_LE(run.rampHeight, 1.0f);
        EXPECT_GE(run.dismountAt, 0.3f);
        EXPECT_LE(run.dismountAt, 8.0f);
        EXPECT_GE(run.dismountProgress, 0.0f);
        EXPECT_LE(run.dismountProgress, 1.0f);
        EXPECT_GE(run.seed, 1u);
        ++perVehicle[size_t(run.vehicle)];
        nitro[size_t(run.vehicle)] += run.nitro;
    }
    EXPECT_EQ(perVehicle, std::vector<int>(6, 4));
    EXPECT_EQ(nitro, std::vector<int>(6, 2)) << "each vehicle half its runs with the nitro";
    // The same seed plays the same runs; another plays others. A level's runs do not depend on
    // how many runs follow them.
    const std::vector<app::SweepRun> again = app::PlanLevel(4, 12, 9, 6);
    const std::vector<app::SweepRun> other = app::PlanLevel(4, 12, 10, 6);
    // Comparing argument text covers whatever a run passes on; the folder "d" is the same
    // throughout, so only the runs can differ.
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(app::RunArguments(again[i], "d"), app::RunArguments(plan[i], "d"));
        EXPECT_NE(app::RunArguments(other[i], "d"), app::RunArguments(plan[i], "d"));
    }
}

}  // namespace
