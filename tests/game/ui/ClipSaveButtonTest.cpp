// The results' "Save clip" after a real run of level 0: a tap has a headless copy of the game
// film the run's crash into the pictures folder while the level goes on, the bar follows its
// progress, and the clip is there, whole, when the button says it is saved. Without a clip saver
// the button is hidden.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/Autoplay.h"
#include "app/ClipSaver.h"
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/video/ClipEncoder.h"
#include "game/flow/GameController.h"
#include "game/replay/ReplayRecorder.h"
#include "game/ui/ClipSaveButton.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/GameTestKit.h"

namespace {

// Steps the autoplay one frame at a time until it reports that it is done, or for at most 60 * 90
// = 5400 frames, so a run that never finishes fails the state check below instead of hanging.
// ASSERT_EQ can stand here only because the function returns void, and its failure leaves this
// helper, not the calling test.
void PlayToResults(gametest::GameSession& session) {
    app::Autoplay autoplay({2.6f, 0.6f, 0.8f});
    for (int frame = 0; frame < 60 * 90 && autoplay.Step(); ++frame)
        session.Frames(1);
    ASSERT_EQ(game::GameController::instance->gameState(), game::GameState::after_gameplay);
}

TEST(ClipSaveButton, FilmsTheRunIntoThePicturesFolderWhileTheGameGoesOn) {
    engine::testing::TempFolder config;
    // On Linux desktops this file names the user's pictures folder, and XDG_CONFIG_HOME says where
    // to look for it. Pointing both into the temp folder keeps the clip out of the real pictures;
    // the variable stays set until the wait for the clip is over.
    ASSERT_TRUE(engine::Files::WriteAtomic(config.File("user-dirs.dirs"),
                                           "XDG_PICTURES_DIR=\"" + config.File("pics") + "\"\n"));
    ::setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    gametest::GameSession session(gametest::GameSession::Start::headless);
    session.engine.GetSystem<game::ReplayRecorder>();
    session.engine.SetSystem<app::ClipSaver>(std::make_unique<app::ClipSaver>(WRECKWAY_BINARY));
    // Scene 0 is the menu, so level 0 is scene 1.
    ASSERT_TRUE(session.Load(1));
    PlayToResults(session);
    const auto buttons = engine::FindObjectsOfType<game::ClipSaveButton>();
    ASSERT_EQ(buttons.size(), 1u) << "the button shows with the results";
    game::ClipSaveButton& button = *buttons.front();
    button.SaveClipClick();
    const game::IClipSaver& saver = *game::IClipSaver::Get();
    ASSERT_EQ(saver.GetState(), game::IClipSaver::State::saving);
    EXPECT_TRUE(button.progressBar->ActiveSelf());
    float seen = 0.0f;
    bool between = false;
    // The filming takes real time, not game time, so the limit is on the steady clock. If it runs
    // out, the state is still saving and the assertion after the loop fails.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (saver.GetState() == game::IClipSaver::State::saving &&
           std::chrono::steady_clock::now() < giveUp) {
        session.Frames(1);
        EXPECT_GE(saver.Progress(), seen) << "the bar only fills";
        seen = saver.Progress();
        // Latches once the progress is strictly inside 0 to 1: readings of 0, 0.4, 1 set it at
        // 0.4, while a jump from 0 straight to 1 leaves it false.
        between = between || (seen > 0.0f && seen < 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(saver.GetState(), game::IClipSaver::State::saved);
    // The loop ends as soon as the saver's state changes; one more frame lets the button show it
    // before its caption is read.
    session.Frames(1);
    EXPECT_EQ(button.caption->text, "SAVED");
    EXPECT_FALSE(button.progressBar->ActiveSelf());
    EXPECT_TRUE(between) << "the bar showed the clip on its way";
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the file name open.
    EXPECT_EQ(saver.SavedPath().rfind(config.File("pics/wreckway/crash-"), 0), 0u)
        << saver.SavedPath();
    const engine::ClipInfo clip = engine::ProbeClip(saver.SavedPath());
    ASSERT_TRUE(clip.readable) << clip.fault;
    EXPECT_EQ(clip.codec, "h264");
    EXPECT_EQ(clip.width, 1280);
    EXPECT_EQ(clip.height, 720);
}

TEST(ClipSaveButton, IsHiddenWhereTheGameHasNoClipSaver) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    ASSERT_TRUE(session.Load(1));
    PlayToResults(session);
    EXPECT_TRUE(engine::FindObjectsOfType<game::ClipSaveButton>().empty());
}

}  // namespace
