/*
 * Runs the wreckway program as a separate process with different command lines and judges it by
 * its exit code and printed output. Played runs end with a JSON summary on the last line, which
 * the tests parse and compare field by field. Each test that plays a run to its summary gives it a
 * temporary data folder, and two runs sharing one folder show what is saved between launches.
 * Content checks print plain text instead, which is compared whole.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/WindowGame.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

using engine::testing::TempFolder;
using scenetest::LastLine;
using scenetest::RunResult;
using scenetest::RunWreckway;

TEST(HeadlessRunner, TestbedRunsAndReportsDeterministically) {
    // Both runs share this folder, so the second finds what the first saved; that is what lets the
    // run counter go from 1 to 2.
    const TempFolder data;
    const std::string args = " --frames 240 --seed 7 --data-dir " + data.path;
    const RunResult first = RunWreckway("--headless --scene Testbed" + args);
    const RunResult second = RunWreckway("--headless --scene Testbed" + args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json summary = LastLine(first.output);
    ASSERT_TRUE(summary.is_object()) << first.output;
    EXPECT_EQ(summary["frames"], 240);
    // 240 frames make 4 seconds of game time, so each headless frame advances a sixtieth of a
    // second.
    EXPECT_NEAR(summary["game_time"].get<double>(), 4.0, 1e-6);
    EXPECT_EQ(summary["scene"], "Testbed");
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_EQ(summary["spawned"], 12);
    EXPECT_GT(summary["expired"].get<int>(), 0);
    // Fewer objects created than the 12 spawned means that some spawns reused an expired one.
    EXPECT_LT(summary["created"].get<int>(), 12) << "orbiters come back from the pool";
    EXPECT_EQ(summary["runs"], 1);
    const nlohmann::json again = LastLine(second.output);
    EXPECT_EQ(again["runs"], 2) << "the run counter is saved and reread";
    nlohmann::json a = summary, b = again;
    // The run counter is the one field meant to differ, so it is removed before the summaries are
    // compared whole. A new summary field that varies between launches, such as a wall-clock time,
    // would break this equality.
    a.erase("runs");
    b.erase("runs");
    EXPECT_EQ(a, b) << "the same arguments give the same run";
}

TEST(HeadlessRunner, UnknownSceneFailsWithAMessage) {
    // Exit code 2 sets an unknown scene apart from a content fault, which exits with 1.
    EXPECT_EQ(RunWreckway("--headless --scene NoSuchScene --frames 1").exitCode, 2);
}

// --window-size WIDTHxHEIGHT; anything else is refused before the game starts.
TEST(HeadlessRunner, AWindowSizeIsWidthByHeightInPixels) {
    // One argument text and the size it should parse to; a refused text has zeros, which no
    // accepted size can have.
    struct Case {
        const char* text;
        int width;  // 0: refused
        int height;
    };
    const Case cases[] = {{"854x480", 854, 480}, {"1280x720", 1280, 720}, {"1x1", 1, 1},
                          {"854", 0, 0},         {"854x480x", 0, 0},      {"0x480", 0, 0},
                          {"854x-480", 0, 0},    {"20000x480", 0, 0},     {"wide", 0, 0}};
    for (const Case& c : cases) {
        const auto size = app::ParseWindowSize(c.text);
        // A result is expected exactly when the case has a positive width: "854x480" must give a
        // size, while "854x480x" must give none despite its valid beginning.
        EXPECT_EQ(size.has_value(), c.width > 0) << c.text;
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
    }
    // The same rule is checked through the real command line. The content check alone would pass,
    // so the failure here comes from the size argument.
    EXPECT_NE(RunWreckway("--window-size 854 --check-content").exitCode, 0);
    EXPECT_EQ(RunWreckway("--window-size 854x480 --check-content").exitCode, 0);
}

TEST(HeadlessRunner, CheckContentPassesOnTheShippedContent) {
    const RunResult result = RunWreckway("--check-content");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The whole output is compared, so even one extra warning line fails the test.
    EXPECT_EQ(result.output, "content ok\n");
}

TEST(HeadlessRunner, CheckContentNamesTheBrokenFile) {
    const TempFolder content;
    const std::string dir = content.path;
    std::filesystem::create_directories(dir + "/Scenes");
    std::FILE* f = std::fopen((dir + "/Scenes/build.json").c_str(), "w");
    std::fputs(R"({"scenes": ["One"]})", f);
    // Closing flushes the buffered text to disk, which must happen before the other process reads
    // the file.
    std::fclose(f);
    f = std::fopen((dir + "/Scenes/One.json").c_str(), "w");
    std::fputs(R"({"objects": [{"name": "A", "components": [{"type": "NoSuchClass"}]}]})", f);
    std::fclose(f);
    const RunResult result = RunWreckway("--check-content", dir);
    EXPECT_EQ(result.exitCode, 1);
    // The fault gives the file, then the object, then the component by its index, since a
    // component of an unknown class has no usable type to be named by.
    EXPECT_EQ(result.output,
              "content fault: Scenes/One.json: A: components[0]: unknown class \"NoSuchClass\"\n");
}

}  // namespace

namespace {

// Level 0 played headless, with no frame limit given: the run plays to its results, its moments
// come in order, it pays, and a second run on the same saved data starts from the balance the
// first one left.
TEST(HeadlessRunner, AutoplayedLevelZeroPaysAndTheNextRunStartsFromTheSavedBalance) {
    const TempFolder dir;
    // The data folder is part of the arguments, so repeating them later also repeats the saved
    // data.
    const std::string args =
        "--headless --scene 1 --autoplay --dismount-at 2.5 "
        "--dismount-progress 0.5 --data-dir " +
        dir.path;
    const RunResult first = RunWreckway(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json a = LastLine(first.output);
    ASSERT_TRUE(a.is_object()) << first.output;
    // The size is asserted first because the entries at 1 and 2 are read below.
    ASSERT_EQ(a["states"].size(), 3u) << a.dump();
    EXPECT_EQ(a["states"][1]["state"], "gameplay");
    EXPECT_EQ(a["states"][2]["state"], "after_gameplay");
    const auto& e = a["events"];
    // Events and states both carry frame numbers, so they can be compared directly. The chain is
    // gameplay, then wheel and throw on one frame, then the zone line, then the results, which may
    // share the zone line's frame.
    EXPECT_GT(e["wheel_torn_off"].get<long>(), a["states"][1]["frame"].get<long>());
    EXPECT_EQ(e["throw"], e["wheel_torn_off"]) << "the torn wheel throws the rider";
    EXPECT_GT(e["play_zone"].get<long>(), e["throw"].get<long>()) << "the line is past the barrier";
    EXPECT_GE(e["results"].get<long>(), e["play_zone"].get<long>());
    EXPECT_LT(a["game_time"].get<double>(), 60.0);
    EXPECT_GT(a["money_earned"].get<int>(), 0);
    // Money is added to the saved balance rather than replacing it: 200 before and 300 earned must
    // give 500 after.
    EXPECT_EQ(a["balance_after"].get<int>(),
              a["balance_before"].get<int>() + a["money_earned"].get<int>());
    EXPECT_TRUE(a["goal"].is_string());

    // Only the starting balance matters here; it must equal the first run's final one, which shows
    // the payment reached the disk.
    const nlohmann::json b = LastLine(RunWreckway(args).output);
    EXPECT_EQ(b["balance_before"], a["balance_after"]);
}

}  // namespace

namespace {

// Without a display the game command says so in one line and plays level 0 by itself.
TEST(HeadlessRunner, WithoutADisplayTheGamePlaysTheHeadlessDemo) {
    const TempFolder data;
    // The last argument goes in front of the command and removes both display variables from the
    // child's environment, so the test behaves the same on a desktop.
    const RunResult result =
        RunWreckway("--data-dir " + data.path, "", "env -u DISPLAY -u WAYLAND_DISPLAY ");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Only the text before the first line break is compared, because the demo's own output follows
    // it.
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')),
              "No display found: playing the headless demo (an autoplayed run of level 0).");
    const nlohmann::json summary = LastLine(result.output);
    EXPECT_EQ(summary["scene"], "Level0");
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_GT(summary["balance_after"].get<int>(), 0) << "the demo run is paid";
}

}  // namespace
