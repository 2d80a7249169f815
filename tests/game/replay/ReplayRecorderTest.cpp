// A level entered after another scene of the same launch (from the menu, at the end of a frame
// as its button asks for it, or restarted) is recorded from the level's own first frame and plays
// again from its file step for step: the scene before leaves nothing that changes the run.
#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/ReplayRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "game/replay/ReplayRecorder.h"
#include "game/ui/InGameCanvas.h"
#include "tests/game/replay/RecordingGame.h"

namespace {

using replaytest::RecordingGame;

TEST(ReplayRecorder, ALevelEnteredFromTheMenuIsRecordedFromItsFirstFrame) {
    RecordingGame game("0");
    game.Frames(30);
    EXPECT_FALSE(game.recorder.Current()) << "the menu is no run";
    game.EnterLevel();
    ASSERT_TRUE(game.recorder.Current());
    EXPECT_EQ(game.recorder.Current()->FrameCount(), 0);
    EXPECT_EQ(game.recorder.Current()->clock.frameCount, 31);
    EXPECT_TRUE(game.recorder.Current()->checksums.empty());
    game.Frames(20);
    game.TapGas();
    game.Frames(99);
    const game::ReplayRecord& run = *game.recorder.Current();
    EXPECT_EQ(run.FrameCount(), 121);
    ASSERT_EQ(run.inputs.size(), 2u);
    EXPECT_EQ(run.inputs[0].frame, 20);
    EXPECT_EQ(run.inputs[1].frame, 21);
    // A fixed step for every 0.02 s of the 121 frames' game time.
    EXPECT_NEAR(static_cast<double>(run.checksums.size()), 121.0 / 60.0 / 0.02, 1.0);

    const std::string path =
        game.recorder.Finish(app::BuildSummary(game.engine, nlohmann::json::object()));
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(game.recorder.Current());
    EXPECT_EQ(game::ReplayStore::List(), std::vector<std::string>{path});
}

class ReplayOfALevelEnteredLater : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayOfALevelEnteredLater, PlaysAgainStepForStep) {
    std::optional<game::ReplayRecord> record;
    long steps = 0;
    std::string fault;
    {
        RecordingGame game(GetParam());
        game.Frames(11);
        // A run of its own before the restart.
        if (game::InGameCanvas::instance) game.TapGas();
        game.Frames(400);
        game.EnterLevel();
        game.Frames(20);
        game.TapGas();
        game.Frames(500);
        steps = static_cast<long>(game.recorder.Current()->checksums.size());
        const std::string path =
            game.recorder.Finish(app::BuildSummary(game.engine, nlohmann::json::object()));
        record = game::ReplayStore::Load(path, fault);
        ASSERT_TRUE(record) << fault;
    }
    // Played by a fresh engine, the recording one gone.
    app::ReplayPlayback playback(std::move(*record));
    ASSERT_TRUE(playback.Start(fault)) << fault;
    while (!playback.Done())
        playback.Step();
    EXPECT_EQ(playback.Checker().StepsChecked(), steps);
    EXPECT_TRUE(playback.Checker().Matched())
        << "parted at fixed step " << playback.Checker().DivergedAt();
}

INSTANTIATE_TEST_SUITE_P(After, ReplayOfALevelEnteredLater, ::testing::Values("0", "1"),
                         [](const auto& info) {
                             return std::string(info.param) == "0" ? "TheMenu" : "ItsOwnRun";
                         });

}  // namespace
