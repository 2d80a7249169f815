/*
 * Plays the stickman drop scene headless, each case as a process of its own with its own temporary
 * data folder, and judges it by the JSON summary read from the last line it prints. Every case
 * passes through the same checks; the expected fractures are what differs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

nlohmann::json RunDrop(const std::string& arguments) {
    const engine::testing::TempFolder data;
    return scenetest::LastLine(
        scenetest::RunWreckway("--headless --scene stickman-drop --frames 900 " + arguments +
                               " --data-dir " + data.path)
            .output);
}

TEST(StickmanDropScene, DropsAndLaunchesComeToRestWhole) {
    struct Case {
        const char* arguments;
        bool fractures;
    };
    for (const Case c : {Case{"--drop-height 2", false}, Case{"--drop-height 30", true},
                         Case{"--launch-speed 60", true}}) {
        const nlohmann::json summary = RunDrop(c.arguments);
        ASSERT_TRUE(summary.is_object()) << c.arguments;
        EXPECT_EQ(summary["errors"], 0) << c.arguments;
        EXPECT_EQ(summary["non_finite"], 0) << c.arguments;
        EXPECT_TRUE(summary["rested_at"].is_number()) << c.arguments;
        // Two booleans are compared, so the low drop must break nothing and the hard cases at
        // least one joint or limb, whatever the count.
        EXPECT_EQ(summary["fractures"].get<int>() > 0, c.fractures) << c.arguments;
        // Joints stay near their limits through the whole run, the landing included.
        EXPECT_LT(summary["max_limit_excess_deg"].get<double>(), 3.0) << c.arguments;
        EXPECT_GT(summary["final_lowest_limb_y"].get<double>(), -0.05) << c.arguments;
    }
}

}  // namespace
