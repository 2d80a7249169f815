#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Files.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TempFolder;
using scenetest::LastLine;
using scenetest::RunResult;
using scenetest::RunWreckway;

const std::string levelRun =
    "--headless --scene 1 --autoplay --dismount-at 2.5 --dismount-progress 0.5 ";

// An empty data folder is refused, rather than taken as the player's own.
TEST(SavedDataRun, AnEmptyDataFolderIsAnError) {
    const TempFolder home;
    const RunResult result =
        RunWreckway("--headless --scene 1 --frames 2 --data-dir ''", "",
                    "env -u XDG_DATA_HOME -u WRECKWAY_DATA_DIR HOME='" + home.path + "' ");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(engine::Files::List(home.path).empty()) << "nothing was written in the home";
}

// A run whose payment cannot be saved says so with its exit code; what was in the way is left.
TEST(SavedDataRun, ARunWhoseSaveFailsExitsNonZero) {
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder& folder)> dataDir;
        std::function<bool(const TempFolder& folder)> untouched;
    };
    const Case cases[] = {
        {"the save file is a pipe",
         [](const TempFolder& folder) {
             ::mkfifo(folder.File("prefs.json").c_str(), 0644);
             return folder.path;
         },
         [](const TempFolder& folder) { return fs::is_fifo(folder.File("prefs.json")); }},
        {"the data folder's place is taken by a file",
         [](const TempFolder& folder) {
             engine::Files::WriteNew(folder.File("data"), "a file");
             return folder.File("data");
         },
         [](const TempFolder& folder) {
             return engine::Files::Read(folder.File("data")) == "a file";
         }},
    };
    for (const Case& c : cases) {
        const TempFolder folder;
        const RunResult result = RunWreckway(levelRun + "--data-dir '" + c.dataDir(folder) + "'");
        EXPECT_EQ(result.exitCode, 3) << c.what;
        const nlohmann::json summary = LastLine(result.output);
        EXPECT_GT(summary["money_earned"].get<int>(), 0) << c.what << ": the run still reports";
        EXPECT_TRUE(c.untouched(folder)) << c.what;
    }
}

// Game processes playing on one data folder at the same time: each run's payment is in the
// balance at the end.
TEST(SavedDataRun, RunsPlayedAtOnceOnOneFolderAreAllPaid) {
    const TempFolder data;
    const float dismounts[] = {2.2f, 2.5f, 2.8f, 3.1f};
    std::vector<RunResult> results(std::size(dismounts));
    std::vector<std::thread> runs;
    for (size_t i = 0; i < std::size(dismounts); ++i) {
        runs.emplace_back([&, i] {
            results[i] = RunWreckway(
                "--headless --scene 1 --autoplay --dismount-progress 0.5 "
                "--dismount-at " +
                std::to_string(dismounts[i]) + " --data-dir " + data.path);
        });
    }
    for (std::thread& run : runs)
        run.join();
    int paid = 0;
    for (const RunResult& result : results) {
        ASSERT_EQ(result.exitCode, 0) << result.output;
        paid += LastLine(result.output)["money_earned"].get<int>();
    }
    ASSERT_GT(paid, 0);
    const nlohmann::json saved =
        nlohmann::json::parse(engine::Files::Read(data.File("prefs.json")).value_or("null"));
    EXPECT_EQ(saved["int"]["money"], paid);
}

}  // namespace

namespace {

// Three launches of the game on one data folder: each counts one entry, and the second turns the
// blood on by itself. The language may be forced, to English or Russian only.
TEST(SavedDataRun, EachLaunchCountsOneEntryAndTheSecondTurnsTheBloodOn) {
    const TempFolder home;
    struct Expect {
        int entered, blood;
    };
    for (const Expect e : {Expect{1, 0}, Expect{2, 1}, Expect{3, 1}}) {
        const RunResult result = RunWreckway(
            "--headless --scene 0 --frames 5 --language en --data-dir '" + home.path + "'");
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(LastLine(result.output)["scene"], "MainMenu");
        const auto prefs = nlohmann::json::parse(
            engine::Files::Read(home.File("prefs.json")).value_or(""), nullptr, false);
        ASSERT_TRUE(prefs.is_object());
        EXPECT_EQ(prefs["int"].value("entered-game", -1), e.entered);
        EXPECT_EQ(prefs["int"].value("blood-enabled", 0), e.blood) << "launch " << e.entered;
    }
    EXPECT_NE(RunWreckway("--headless --scene 0 --frames 1 --language de").exitCode, 0)
        << "only en and ru are offered";
}

}  // namespace
