/*
 * Checks the command line at two levels. The helpers for suggestions, unknown arguments and finite
 * numbers are called directly with small inputs, while whole runs are started as a user would
 * start them and judged by exit code and output. The launch arguments that scenes read are state
 * shared by the process, so the test that sets them also clears them.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LaunchArguments.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

using scenetest::RunResult;
using scenetest::RunWreckway;
using scenetest::RunWreckwayWithErrors;

TEST(CommandLine, SuggestsTheClosestOptionsToAMistypedOne) {
    // Two options share the start "--dismount", which lets one typed word earn two suggestions;
    // these are expected in the order of this list.
    const std::vector<std::string> known = {
        "--frames",      "--seed",     "--scene",   "--dismount-at", "--dismount-progress",
        "--ramp-height", "--headless", "--data-dir"};
    struct Case {
        const char* typed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"--frmaes", {"--frames"}},                                // swapped letters
        {"--frame", {"--frames"}},                                 // one missing
        {"--headles", {"--headless"}},                             //
        {"--ramp-hieght", {"--ramp-height"}},                      //
        {"--dismount", {"--dismount-at", "--dismount-progress"}},  // the start of two
        {"--datadir", {"--data-dir"}},                             //
        {"--volume", {}},                                          // nothing close
        {"--", {}},                                                //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::Suggestions(c.typed, known), c.expected) << c.typed;
    }
}

TEST(CommandLine, UnknownArgumentsAreNamedOneALineWithoutTheirValues) {
    const std::vector<std::string> known = {"--frames", "--seed"};
    EXPECT_EQ(app::UnknownArguments({}, known), "");
    // The value -30 goes unreported although it begins with a dash, while 9 is reported because
    // --sede=4 already carries its value. Lines are joined by a newline, with none after the last.
    EXPECT_EQ(app::UnknownArguments({"--frmaes", "-30", "stray", "--sede=4", "9", "-x"}, known),
              "unknown option --frmaes; did you mean --frames?\n"
              "unexpected argument \"stray\"\n"
              "unknown option --sede; did you mean --seed?\n"
              "unexpected argument \"9\"\n"
              "unknown option -x");
}

TEST(CommandLine, FiniteNumberRefusesWhatIsNotAFiniteNumber) {
    // A CLI11 validator returns an empty string for a value it accepts and an error text for one
    // it refuses.
    const CLI::Validator finite = app::FiniteNumber();
    for (const std::string good : {"0", "-2.5", "1e3", "30"}) {
        EXPECT_EQ(finite(good), "") << good;
    }
    // 1e999 is well formed but overflows a double, and 2x has a number only at its start. 0x10
    // would be 16 to strtod, so this row pins the refusal of hexadecimal.
    for (const std::string bad : {"nan", "inf", "-inf", "1e999", "2x", "", "0x10"}) {
        EXPECT_NE(finite(bad), "") << bad;
    }
}

TEST(CommandLine, ScenesReadOnlyFiniteNumbersFromTheirOptions) {
    // Covers both spellings, --name=value and --name value; the -3 after --e has to be read as a
    // value, not as an option. The fallback of 1 differs from both good values, so a fallback
    // can't pass for a successful read.
    engine::LaunchArguments::Set({"--a=inf", "--b", "nan", "--c=2.5", "--d=x", "--e", "-3"});
    EXPECT_EQ(engine::LaunchArguments::GetFloat("a", 1.0f), 1.0f);
    EXPECT_EQ(engine::LaunchArguments::GetFloat("b", 1.0f), 1.0f);
    EXPECT_EQ(engine::LaunchArguments::GetFloat("c", 1.0f), 2.5f);
    EXPECT_EQ(engine::LaunchArguments::GetFloat("d", 1.0f), 1.0f);
    EXPECT_EQ(engine::LaunchArguments::GetFloat("e", 1.0f), -3.0f);
    EXPECT_EQ(engine::LaunchArguments::GetFloat("absent", 1.0f), 1.0f);
    // Leaves no arguments behind for tests that run later in the same process.
    engine::LaunchArguments::Set({});
}

// Every refused command line stops before a run starts: nothing is played, no summary printed,
// and the exit code is not 0.
TEST(CommandLine, TyposAndNumbersOutOfRangeOrNotFiniteAreRefused) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Messages are searched for as part of the output, so the rows that give just an option's name
    // leave the rest of the wording open. 99999999999 is past the largest 32-bit integer,
    // 2147483647.
    const Case cases[] = {
        {"--frmaes 30", "unknown option --frmaes; did you mean --frames?"},
        {"--dismount 2", "did you mean --dismount-at or --dismount-progress?"},
        {"--drop-hieght 3", "did you mean --drop-height?"},  // a scene's own option
        {"--scene Testbed stray", "unexpected argument \"stray\""},
        {"--ramp-height nan", "--ramp-height: expected a finite number"},
        {"--ramp-height 1.5", "--ramp-height: Value 1.5 not in range"},
        {"--dismount-progress -0.1", "--dismount-progress: Value -0.1 not in range"},
        {"--dismount-at inf", "--dismount-at: expected a finite number"},
        {"--dismount-at nan", "--dismount-at: expected a finite number"},
        {"--scene stickman-drop --drop-height -inf", "--drop-height: expected a finite number"},
        {"--frames -1", "--frames"},
        {"--frames 99999999999", "--frames"},
        {"--seed -1", "--seed"},
        {"--at-frame 0", "--at-frame: Value 0 not in range 1"},
    };
    for (const Case& c : cases) {
        const RunResult result = RunWreckwayWithErrors(std::string("--headless ") + c.arguments);
        EXPECT_NE(result.exitCode, 0) << c.arguments;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                    << result.output;
        // The quotes matter: the summary's key is "frames" in quotes, while an error about
        // --frames doesn't contain that text.
        EXPECT_EQ(result.output.find("\"frames\""), std::string::npos) << c.arguments;
    }
}

TEST(CommandLine, ASceneNumberPastAnyIndexNamesNoScene) {
    const engine::testing::TempFolder data;
    // Cut to 32 bits the number would become 1215752191, so it must be refused as a whole. One
    // frame keeps the run short should it start after all.
    EXPECT_EQ(
        RunWreckway("--headless --scene 99999999999 --frames 1 --data-dir " + data.path).exitCode,
        2);
}

}  // namespace
