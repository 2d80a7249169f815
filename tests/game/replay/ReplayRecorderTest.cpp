// A level entered from the menu at the end of a frame (as its button asks for it) is recorded
// from the level's first frame: the clock it began from is the menu's last frame, and the run
// holds only its own frames and input events.
#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/ReplayRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/replay/ReplayRecorder.h"
#include "game/ui/CustomButton.h"
#include "game/ui/InGameCanvas.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// A tap on a control of the interface, through the input system as a finger's would come.
void Tap(engine::Engine& engine, const game::CustomButton* button, engine::PointerPhase phase) {
    ASSERT_NE(button, nullptr);
    const auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>();
    engine.GetSystem<engine::InputSystem>().Queue(
        engine::InputEvent::Pointer(0, phase, rect->ScreenRect().Center()));
}

TEST(ReplayRecorder, ALevelEnteredFromTheMenuIsRecordedFromItsFirstFrame) {
    engine::testing::TempDataFolder data;
    engine::Preferences::Reload();
    engine::Engine engine;
    engine.SetSystem(
        std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    auto& recorder = engine.GetSystem<game::ReplayRecorder>();
    app::RunOptions options;
    options.scene = "0";
    ASSERT_TRUE(app::StartRun(engine, options));
    for (int i = 0; i < 30; ++i)
        engine.Frame(app::fixedFrameDelta);
    EXPECT_FALSE(recorder.Current()) << "the menu is no run";
    ASSERT_TRUE(engine.LoadScene(1));
    engine.Frame(app::fixedFrameDelta);  // the level comes at the end of this frame
    ASSERT_TRUE(recorder.Current());
    EXPECT_EQ(recorder.Current()->FrameCount(), 0);
    EXPECT_EQ(recorder.Current()->clock.frameCount, 31);
    EXPECT_TRUE(recorder.Current()->checksums.empty());
    for (int i = 0; i < 20; ++i)
        engine.Frame(app::fixedFrameDelta);
    const game::CustomButton* gas = game::InGameCanvas::instance->gasButton.Get();
    Tap(engine, gas, engine::PointerPhase::down);
    engine.Frame(app::fixedFrameDelta);
    Tap(engine, gas, engine::PointerPhase::up);
    for (int i = 0; i < 100; ++i)
        engine.Frame(app::fixedFrameDelta);
    const game::ReplayRecord& run = *recorder.Current();
    EXPECT_EQ(run.FrameCount(), 121);
    ASSERT_EQ(run.inputs.size(), 2u);
    EXPECT_EQ(run.inputs[0].frame, 20);
    EXPECT_EQ(run.inputs[1].frame, 21);
    // A fixed step for every 0.02 s of the 121 frames' game time.
    EXPECT_NEAR(static_cast<double>(run.checksums.size()), 121.0 / 60.0 / 0.02, 1.0);

    const std::string path = recorder.Finish(app::BuildSummary(engine, nlohmann::json::object()));
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(recorder.Current());
    EXPECT_EQ(game::ReplayStore::List(), std::vector<std::string>{path});
}

}  // namespace

// A level entered after another scene of the same launch plays again from its file step for
// step: the scene before leaves nothing that changes the run.
class ReplayOfALevelEnteredLater : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayOfALevelEnteredLater, PlaysAgainStepForStep) {
    engine::testing::TempDataFolder data;
    engine::Preferences::Reload();
    std::string path;
    long steps = 0;
    {
        engine::Engine engine;
        engine.SetSystem(
            std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
        auto& recorder = engine.GetSystem<game::ReplayRecorder>();
        app::RunOptions options;
        options.scene = GetParam();
        ASSERT_TRUE(app::StartRun(engine, options));
        for (int i = 0; i < 400; ++i) {
            if (i == 11 && game::InGameCanvas::instance) {
                Tap(engine, game::InGameCanvas::instance->gasButton.Get(),
                    engine::PointerPhase::down);
            }
            if (i == 12 && game::InGameCanvas::instance) {
                Tap(engine, game::InGameCanvas::instance->gasButton.Get(),
                    engine::PointerPhase::up);
            }
            engine.Frame(app::fixedFrameDelta);
        }
        ASSERT_TRUE(engine.LoadScene(1));
        engine.Frame(app::fixedFrameDelta);
        for (int i = 0; i < 20; ++i)
            engine.Frame(app::fixedFrameDelta);
        const game::CustomButton* gas = game::InGameCanvas::instance->gasButton.Get();
        Tap(engine, gas, engine::PointerPhase::down);
        engine.Frame(app::fixedFrameDelta);
        Tap(engine, gas, engine::PointerPhase::up);
        for (int i = 0; i < 500; ++i)
            engine.Frame(app::fixedFrameDelta);
        steps = static_cast<long>(recorder.Current()->checksums.size());
        path = recorder.Finish(app::BuildSummary(engine, nlohmann::json::object()));
        ASSERT_FALSE(path.empty());
    }
    std::string fault;
    std::optional<game::ReplayRecord> record = game::ReplayStore::Load(path, fault);
    ASSERT_TRUE(record) << fault;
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
