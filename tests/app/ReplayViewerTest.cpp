// The replay screen's player: at every speed, paused, and after a move to any moment, the run
// played again gives the recorded checksum at each fixed step.
#include "app/ReplayViewer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "engine/io/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "game/replay/ReplayRecorder.h"
#include "game/services/PrefKeys.h"
#include "tests/game/replay/RecordingGame.h"

namespace {

// Level 0 driven to its crash, saved and read back as the replay screen is given it. Each test
// records its own, just before it plays it.
game::ReplayRecord RecordedRun(const char* scene = "1") {
    replaytest::RecordingGame game(scene);
    game.Frames(20);
    game.TapGas();
    game.Frames(600);
    const std::string path =
        game.recorder.Finish(app::BuildSummary(game.engine, nlohmann::json::object()));
    std::string fault;
    std::optional<game::ReplayRecord> run = game::ReplayStore::Load(path, fault);
    EXPECT_TRUE(run) << fault;
    return run ? std::move(*run) : game::ReplayRecord{};
}

long CheckedSteps(app::ReplayViewer& viewer) {
    return viewer.State().stepsChecked;
}

void ExpectWholeRunMatched(app::ReplayViewer& viewer) {
    EXPECT_TRUE(viewer.AtEnd());
    EXPECT_EQ(CheckedSteps(viewer), static_cast<long>(viewer.Record().checksums.size()));
    EXPECT_EQ(viewer.State().divergedAt, -1);
}

struct SpeedCase {
    const char* name;
    int speed;
    long drawnPerRecorded;  // drawn frames for one recorded frame (a fast speed: a fraction)
    long recordedPerDrawn;
};

class ReplayViewerSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ReplayViewerSpeed, PlaysEveryRecordedStepAsRecorded) {
    const SpeedCase c = GetParam();
    app::ReplayViewer viewer(RecordedRun());
    std::string fault;
    ASSERT_TRUE(viewer.Start(fault)) << fault;
    viewer.SetSpeed(c.speed);
    long drawn = 0;
    while (!viewer.AtEnd() && drawn < 100000) {
        viewer.Frame();
        ++drawn;
    }
    ExpectWholeRunMatched(viewer);
    // The speed sets only how many recorded frames one drawn frame plays.
    const long length = viewer.Length();
    EXPECT_EQ(drawn, (length * c.drawnPerRecorded + c.recordedPerDrawn - 1) / c.recordedPerDrawn);
}

INSTANTIATE_TEST_SUITE_P(At, ReplayViewerSpeed,
                         ::testing::Values(SpeedCase{"Normal", 4, 1, 1},
                                           SpeedCase{"AQuarter", 2, 4, 1},
                                           SpeedCase{"FourTimes", 6, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayViewer, PausedItPlaysNoStep) {
    app::ReplayViewer viewer(RecordedRun());
    std::string fault;
    ASSERT_TRUE(viewer.Start(fault)) << fault;
    for (int i = 0; i < 200; ++i)
        viewer.Frame();
    const long at = viewer.Position();
    const long steps = CheckedSteps(viewer);
    viewer.SetPaused(true);
    for (int i = 0; i < 50; ++i)
        viewer.Frame();
    EXPECT_EQ(viewer.Position(), at);
    EXPECT_EQ(CheckedSteps(viewer), steps);
    viewer.SetPaused(false);
    viewer.Frame();
    EXPECT_EQ(viewer.Position(), at + 1);
}

TEST(ReplayViewer, AMoveBackOrOnThenPlayingOnGivesTheRecordedSteps) {
    app::ReplayViewer viewer(RecordedRun());
    std::string fault;
    ASSERT_TRUE(viewer.Start(fault)) << fault;
    for (int i = 0; i < 400; ++i)
        viewer.Frame();
    long told = 0;
    const auto hear = [](long done, long total, void* context) {
        EXPECT_LE(done, total);
        *static_cast<long*>(context) = done;
    };
    // Back: played on from the snapshot nearest before the moment, which the scout has left.
    viewer.WaitForScout();
    ASSERT_TRUE(viewer.Seek(150, fault, hear, &told)) << fault;
    EXPECT_EQ(viewer.Position(), 150);
    EXPECT_EQ(told, viewer.LastMovePlayed());
    EXPECT_LT(viewer.LastMovePlayed(), 150);
    // On, and past the end (clamped to it).
    ASSERT_TRUE(viewer.Seek(480, fault)) << fault;
    EXPECT_EQ(viewer.Position(), 480);
    while (!viewer.AtEnd())
        viewer.Frame();
    ExpectWholeRunMatched(viewer);
    ASSERT_TRUE(viewer.Seek(viewer.Length() + 100, fault)) << fault;
    EXPECT_EQ(viewer.Position(), viewer.Length());
}

// Level 0 and three others: twenty moments drawn at random, each reached from wherever the
// last left the replay or from a snapshot (whichever the scout, playing meanwhile, has left),
// and played on from there: the last step at each moment and every step after it give the
// straight run's checksums.
class ReplayViewerRandomMoments : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayViewerRandomMoments, GiveTheStraightRunsChecksums) {
    app::ReplayViewer viewer(RecordedRun(GetParam()));
    std::string fault;
    ASSERT_TRUE(viewer.Start(fault)) << fault;
    const std::vector<std::uint32_t> straight = viewer.Record().checksums;
    ASSERT_GT(viewer.Length(), 600);
    std::mt19937 draw(19);
    std::uniform_int_distribution<long> moment(0, viewer.Length());
    int backwards = 0;
    for (int i = 0; i < 20; ++i) {
        const long at = moment(draw);
        backwards += at < viewer.Position() ? 1 : 0;
        ASSERT_TRUE(viewer.Seek(at, fault)) << fault;
        ASSERT_EQ(viewer.Position(), at);
        const long steps = viewer.State().stepsChecked;
        ASSERT_LE(steps, static_cast<long>(straight.size()));
        if (steps > 0) {
            EXPECT_EQ(viewer.State().checksum, straight[static_cast<std::size_t>(steps - 1)])
                << "at frame " << at << " (step " << steps << ")";
        }
        for (int f = 0; f < 30; ++f)
            viewer.Frame();
        EXPECT_EQ(viewer.State().divergedAt, -1) << "from frame " << at;
    }
    EXPECT_GE(backwards, 5) << "the moments go back as well as on";
}

// Once the scout has played the run through, a move anywhere plays at most three seconds of it,
// back or on, and the moment reached is the recorded one.
TEST(ReplayViewer, OnceScoutedAMoveAnywherePlaysAShortStretch) {
    app::ReplayViewer viewer(RecordedRun("4"));
    std::string fault;
    ASSERT_TRUE(viewer.Start(fault)) << fault;
    viewer.WaitForScout();
    EXPECT_TRUE(viewer.Scouted());
    EXPECT_GE(viewer.Snapshots(), viewer.Length() / app::replay_processes::framesBetweenSnapshots);
    const std::vector<std::uint32_t>& straight = viewer.Record().checksums;
    long longest = 0;
    for (const long at : {viewer.Length() - 1, 5L, viewer.Length() / 2, viewer.Length() / 3, 0L,
                          viewer.Length() / 2 + 7, viewer.Length()}) {
        ASSERT_TRUE(viewer.Seek(at, fault)) << fault;
        ASSERT_EQ(viewer.Position(), at);
        longest = std::max(longest, viewer.LastMovePlayed());
        const long steps = viewer.State().stepsChecked;
        if (steps > 0) {
            EXPECT_EQ(viewer.State().checksum, straight[static_cast<std::size_t>(steps - 1)])
                << "at frame " << at;
        }
    }
    EXPECT_LE(longest, app::replay_processes::framesBetweenSnapshots);
    EXPECT_EQ(viewer.State().divergedAt, -1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayViewerRandomMoments, ::testing::Values("1", "4", "8", "14"),
                         [](const auto& info) { return std::string("Scene") + info.param; });

// A move begun before the scout has passed its moment starts from an early snapshot; begun
// again once the scout is done, it jumps ahead to the snapshot nearest the moment, never back,
// and stands on the recorded run.
TEST(ReplayViewer, AMoveUnderWayJumpsAheadToASnapshotTheScoutLeftMeanwhile) {
    app::ReplayViewer viewer(RecordedRun());
    std::string fault;
    ASSERT_TRUE(viewer.Start(fault)) << fault;
    const long target = viewer.Length() - 10;
    ASSERT_TRUE(viewer.BeginMove(target, fault)) << fault;
    ASSERT_TRUE(viewer.PlayToward(target, 1, fault)) << fault;
    const long before = viewer.Position();
    viewer.WaitForScout();
    ASSERT_TRUE(viewer.BeginMove(target, fault)) << fault;
    EXPECT_GE(viewer.Position(), before);
    EXPECT_GE(viewer.Position(), target - app::replay_processes::framesBetweenSnapshots);
    ASSERT_TRUE(viewer.Seek(target, fault)) << fault;
    const long steps = viewer.State().stepsChecked;
    ASSERT_GT(steps, 0);
    EXPECT_EQ(viewer.State().checksum,
              viewer.Record().checksums[static_cast<std::size_t>(steps - 1)]);
    EXPECT_EQ(viewer.State().divergedAt, -1);
}

TEST(ReplayViewer, TheGamesFolderAndSavedValuesStayItsOwnAndNothingIsLeftBehind) {
    const game::ReplayRecord run = RecordedRun();
    engine::testing::TempDataFolder data;
    engine::Preferences::Reload();
    engine::Preferences::SetInt(game::PrefKeys::money, 1234);
    engine::Preferences::Save();
    const std::string folder = engine::DataFolder::Path();
    std::string replayFolder;
    pid_t host = -1;
    {
        app::ReplayViewer viewer(run);
        std::string fault;
        ASSERT_TRUE(viewer.Start(fault)) << fault;
        replayFolder = viewer.DataFolder();
        host = viewer.Host();
        EXPECT_NE(replayFolder, folder) << "the replay plays in a folder of its own";
        EXPECT_TRUE(std::filesystem::exists(replayFolder));
        ASSERT_TRUE(viewer.Seek(viewer.Length(), fault)) << fault;
        EXPECT_EQ(engine::DataFolder::Path(), folder);
    }
    EXPECT_EQ(engine::DataFolder::Path(), folder);
    EXPECT_FALSE(std::filesystem::exists(replayFolder)) << "the replay's folder goes with it";
    ASSERT_GT(host, 0);
    EXPECT_EQ(::kill(-host, 0), -1) << "no process of the replay is left";
    EXPECT_EQ(engine::Preferences::GetInt(game::PrefKeys::money), 1234);
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt(game::PrefKeys::money), 1234) << "as saved";
}

}  // namespace
