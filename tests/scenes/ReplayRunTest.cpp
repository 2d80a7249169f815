// Runs of every level of the build list, recorded by the headless runner and played again from
// their files by another process: the replay gives every fixed step the recorded checksum (a step
// that parts logs an error, which the summary counts) and prints the recorded run's summary.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/render/VirtualDisplay.h"
#include "tests/scenes/ReplayProcess.h"

namespace {

constexpr int runsPerLevel = 20;
constexpr int runsAtOnce = 4;

// The levels of the build list: every scene after the main menu.
std::vector<int> BuildListLevels() {
    const auto text =
        engine::Files::Read(std::string(WRECKWAY_TEST_DIR) + "/../content/Scenes/build.json");
    const nlohmann::json list = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
    std::vector<int> levels;
    if (list.is_object() && list.contains("scenes")) {
        for (int scene = 1; scene < static_cast<int>(list["scenes"].size()); ++scene)
            levels.push_back(scene);
    }
    return levels;
}

// One run the way a sweep varies it: the seed, the vehicle and outfit saved before it, the ramp
// height, and when and where the dismount swing stops.
struct SweepRun {
    int scene = 1;
    int index = 0;

    std::string Prefs() const {
        const int vehicle = index % 6;
        return fmt::format(
            R"({{"int": {{"money": {}, "composition-id": {}, "equipedhead": {}, "state_head_{}": 2}},)"
            R"( "float": {{}}}})",
            100 * index, vehicle, index % 3, index % 3);
    }
    std::string Arguments() const {
        return fmt::format(
            "--headless --scene {} --autoplay --seed {} --dismount-at {} --dismount-progress {} "
            "--ramp-height {}",
            scene, 11 + index, 2.0 + 0.15 * (index % 9), 0.05 * (index % 19), 0.1 * (index % 11));
    }
};

struct Played {
    std::string what;
    scenetest::RecordedRun recorded;
    scenetest::RunResult replayed;
};

Played RecordAndReplay(const SweepRun& run) {
    engine::testing::TempFolder data;
    engine::Files::WriteAtomic(data.File("prefs.json"), run.Prefs());
    Played p;
    p.what = run.Arguments();
    p.recorded = scenetest::RecordRun(run.Arguments(), data);
    if (p.recorded.replays.size() == 1) p.replayed = scenetest::RunReplay(p.recorded.replays[0]);
    return p;
}

class ReplayOfLevel : public ::testing::TestWithParam<int> {};

TEST_P(ReplayOfLevel, RecordedRunsPlayAgainInAnotherProcessStepForStepWithTheSameSummary) {
    std::vector<SweepRun> runs;
    for (int i = 0; i < runsPerLevel; ++i)
        runs.push_back({GetParam(), i});
    for (std::size_t first = 0; first < runs.size(); first += runsAtOnce) {
        std::vector<std::future<Played>> batch;
        for (std::size_t i = first; i < std::min(runs.size(), first + runsAtOnce); ++i)
            batch.push_back(std::async(std::launch::async, RecordAndReplay, runs[i]));
        for (auto& pending : batch) {
            const Played p = pending.get();
            SCOPED_TRACE(p.what);
            const nlohmann::json& recorded = p.recorded.summary;
            ASSERT_TRUE(recorded.is_object()) << p.recorded.run.output;
            EXPECT_EQ(recorded["errors"], 0);
            EXPECT_EQ(recorded["states"].back()["state"], "after_gameplay");
            ASSERT_EQ(p.recorded.replays.size(), 1u) << "one replay file per run";
            // The same line, byte for byte, and no step that parted (which would count an error
            // and end the replay with 1).
            EXPECT_EQ(p.replayed.exitCode, 0);
            EXPECT_EQ(scenetest::LastLine(p.replayed.output).dump(), recorded.dump());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuildList, ReplayOfLevel, ::testing::ValuesIn(BuildListLevels()),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

// A ramp slider moved before the first frame raises the ramp before the level starts, which is
// not the run a height saved beforehand gives, even when it is moved to that height: the replay
// moves it the same. A level of many bodies shows the difference.
TEST(ReplayRun, ARampMovedBeforeTheFirstFrameToTheSavedHeightReplaysTheSame) {
    for (const char* height : {"0.5", "0.3"}) {
        SCOPED_TRACE(height);
        engine::testing::TempFolder data;
        const std::string saved = std::string(height) == "0.5"
                                      ? std::string()  // the height the level starts with
                                      : std::string(R"("ramp-height": )") + height;
        engine::Files::WriteAtomic(data.File("prefs.json"),
                                   R"({"int": {"composition-id": 5}, "float": {)" + saved + "}}");
        const scenetest::RecordedRun run = scenetest::RecordRun(
            std::string("--headless --scene 4 --autoplay --seed 16 --dismount-at 2.75 "
                        "--dismount-progress 0.25 --ramp-height ") +
                height,
            data);
        ASSERT_TRUE(run.summary.is_object()) << run.run.output;
        ASSERT_EQ(run.replays.size(), 1u);
        const scenetest::RunResult replayed = scenetest::RunReplay(run.replays[0]);
        EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_EQ(scenetest::LastLine(replayed.output).dump(), run.summary.dump());
    }
}

// The window game records its runs too: one played in the window (by itself, on a virtual
// display) plays again headless with the window's summary. It is named as a window test, so the
// sanitizer run plays it with the GL driver loaded from the start, as every window test.
TEST(WindowReplay, ARunRecordedInTheWindowReplaysHeadlessTheSame) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    engine::testing::TempFolder data;
    const scenetest::RecordedRun window = scenetest::RecordRun(
        "--scene 1 --autoplay --seed 5 --dismount-at 2.4 --ramp-height 0.7", data);
    const nlohmann::json& summary = window.summary;
    ASSERT_TRUE(summary.is_object()) << window.run.output;
    ASSERT_EQ(window.replays.size(), 1u);
    const scenetest::RunResult replayed = scenetest::RunReplay(window.replays[0]);
    EXPECT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(scenetest::LastLine(replayed.output).dump(), summary.dump());
}

// A file the game cannot play is refused with the reason, never played wrong.
TEST(ReplayRun, AFileOfAnotherBuildOrNoReplayAtAllIsRefusedSayingWhy) {
    engine::testing::TempFolder data;
    engine::Files::WriteAtomic(data.File("other.json"),
                               R"({"format": "wreckway-replay", "version": 1, "game": "1.0",)"
                               R"( "compiler": "gcc 1.0.0", "architecture": "sparc"})");
    engine::Files::WriteAtomic(data.File("text.json"), "a shopping list");
    const struct {
        std::string file;
        const char* says;
    } cases[] = {{data.File("other.json"), "would not play it the same"},
                 {data.File("text.json"), "not a JSON object"},
                 {data.File("missing.json"), "missing.json"}};
    for (const auto& c : cases) {
        const scenetest::RunResult r =
            scenetest::RunWreckwayWithErrors("--headless --replay '" + c.file + "'");
        EXPECT_EQ(r.exitCode, 2) << c.file;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
