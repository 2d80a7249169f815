#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

nlohmann::json RunDrop(const std::string& arguments) {
    const engine::testing::TempFolder data;
    return scenetest::LastLine(scenetest::RunWreckway("--headless --scene stickman-drop " +
                                                      arguments + " --data-dir " + data.path)
                                   .output);
}

TEST(StickmanDropScene, DropsAndLaunchesComeToRestWhole) {
    struct Case {
        const char* arguments;
        bool fractures;
    };
    for (const Case c : {Case{"--drop-height 2", false}, Case{"--drop-height 30", true},
                         Case{"--launch-speed 60", true}}) {
        const nlohmann::json summary = RunDrop(std::string("--frames 900 ") + c.arguments);
        ASSERT_TRUE(summary.is_object()) << c.arguments;
        EXPECT_EQ(summary["errors"], 0) << c.arguments;
        EXPECT_EQ(summary["non_finite"], 0) << c.arguments;
        EXPECT_TRUE(summary["rested_at"].is_number()) << c.arguments;
        EXPECT_EQ(summary["fractures"].get<int>() > 0, c.fractures) << c.arguments;
    }
}

// Sweeps over the heights and speeds a level can give, each stickman tumbling as a thrown rider
// does, on level ground and on the ramp's slope, with the limbs stepped in the game stickman's
// own substeps: every joint stays within 3 degrees of its limits at every step, no limb goes a
// tenth of a unit into the ground (in whole steps they went up to 0.18) and none rests in it.
TEST(StickmanDropScene, InSubstepsTheRagdollHoldsItsLimitsAcrossHeightsAndSpeeds) {
    for (const char* sweep :
         {"--sweep-heights 0.5:60:6.5", "--sweep-heights 1:56:11 --slope -23",
          "--sweep-speeds 0:80:16", "--sweep-speeds 4:76:18 --slope -23 --launch-angle 28"}) {
        const std::string arguments = std::string(sweep) + " --seeds 2";
        const nlohmann::json summary = RunDrop(arguments);
        ASSERT_TRUE(summary.is_object()) << arguments;
        EXPECT_EQ(summary["errors"], 0) << arguments;
        EXPECT_EQ(summary["cases"], summary["cases_planned"]) << arguments;
        EXPECT_EQ(summary["non_finite"], 0) << arguments;
        EXPECT_EQ(summary["unrested"], 0) << arguments;
        const nlohmann::json& limit = summary["worst_limit"];
        EXPECT_LT(limit["max_limit_excess_deg"].get<double>(), 3.0) << arguments << ": " << limit;
        const nlohmann::json& depth = summary["worst_depth"];
        EXPECT_GT(depth["lowest_limb_y"].get<double>(), -0.1) << arguments << ": " << depth;
        const nlohmann::json& rest = summary["worst_rest_depth"];
        EXPECT_GT(rest["final_lowest_limb_y"].get<double>(), -0.05) << arguments << ": " << rest;
    }
}

TEST(StickmanDropScene, AMalformedSweepIsRefusedByName) {
    const nlohmann::json summary = RunDrop("--sweep-heights 5:1:1");
    ASSERT_TRUE(summary.is_object());
    EXPECT_GT(summary["errors"].get<int>(), 0);
    EXPECT_EQ(summary["cases"], 0);
}

}  // namespace
