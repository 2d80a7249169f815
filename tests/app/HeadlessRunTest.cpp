// Headless runs as scripts and tools see them: their exit code, their summary, and the level
// played by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

using engine::testing::TempFolder;
using scenetest::LastLine;
using scenetest::RunResult;
using scenetest::RunWreckway;

// A scene whose director has no stickman to drop logs that and plays on: the run reports the
// error in its summary and its exit code.
TEST(HeadlessRun, ARunThatLoggedAnErrorExitsNonZero) {
    const engine::testing::TempFolder content;
    const engine::testing::TempFolder data;
    std::filesystem::create_directories(content.File("Scenes"));
    std::ofstream(content.File("Scenes/build.json")) << R"({"scenes": ["Empty"]})";
    std::ofstream(content.File("Scenes/Empty.json")) << R"({"objects": []})";
    std::ofstream(content.File("Scenes/NoStickman.json"))
        << R"({"objects": [{"name": "Director", "components": [{"type": "StickmanDropDirector"}]}]})";
    const std::string args = " --frames 5 --data-dir " + data.path;

    const RunResult clean = RunWreckway("--headless --scene Empty" + args, content.path);
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_EQ(LastLine(clean.output)["errors"], 0);

    const RunResult faulty = RunWreckway("--headless --scene NoStickman" + args, content.path);
    EXPECT_EQ(faulty.exitCode, 1) << faulty.output;
    const nlohmann::json summary = LastLine(faulty.output);
    ASSERT_TRUE(summary.is_object()) << faulty.output;
    EXPECT_EQ(summary["frames"], 5) << "the run plays on after the error";
    EXPECT_GE(summary["errors"].get<int>(), 1);
}

TEST(HeadlessRun, SummaryValuesThatAreNotFiniteAreLoggedByTheirPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    nlohmann::json summary = {{"air_time", 2.5},
                              {"max_height", nan},
                              {"stats", {{"distance", -inf}, {"fractures", 3}}},
                              {"samples", {1.0, inf}},
                              {"goal", nullptr}};
    engine::LogCapture log;
    app::ReportNonFinite(summary);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::error), 3);
    for (const char* path : {"max_height", "stats.distance", "samples.1"}) {
        EXPECT_TRUE(log.Contains(
            engine::LogLevel::error,
            std::string("The run's summary holds a value that is not finite: ") + path))
            << path;
    }
}

// A vehicle can tumble before the barrier (the dragster on the lowest ramp): the rider is never
// thrown and the run ends with the dismount control still up. A release asked for after that end
// must not press where the control was, on the end screen (it used to restart the level, and the
// run then waited for a gas press until the frame limit).
TEST(HeadlessRun, ADismountDueAfterTheRunEndedPressesNothingOnTheEndScreen) {
    const TempFolder data;
    std::ofstream(data.File("prefs.json")) << R"({"int": {"composition-id": 5}, "float": {}})";
    const RunResult result = RunWreckway(
        "--headless --scene 1 --autoplay --seed 1971300614 --ramp-height 0 "
        "--dismount-at 7.590 --dismount-progress 0.019 --data-dir " +
        data.path);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const nlohmann::json summary = LastLine(result.output);
    ASSERT_TRUE(summary.is_object()) << result.output;
    EXPECT_EQ(summary["events"]["throw"], -1) << "the case is a run without a throw";
    ASSERT_GT(summary["events"]["results"].get<int>(), 0);
    EXPECT_EQ(summary["states"].front()["frame"], 0) << "the level was loaded only once";
    EXPECT_EQ(summary["states"].back()["state"], "after_gameplay");
    EXPECT_LT(summary["frames"].get<int>(), app::autoplayFrameLimit);
}

}  // namespace
