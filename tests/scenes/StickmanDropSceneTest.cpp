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

TEST(StickmanDropScene, AMalformedSweepIsRefusedByName) {
    const nlohmann::json summary = RunDrop("--sweep-heights 5:1:1");
    ASSERT_TRUE(summary.is_object());
    EXPECT_GT(summary["errors"].get<int>(), 0);
    EXPECT_EQ(summary["cases"], 0);
}

}  // namespace
