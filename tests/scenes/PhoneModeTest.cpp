// The phone mode of the window game on a virtual display: the mouse plays level 0 as a finger,
// the interface keeps inside the phone's safe area, and the background key does what a phone's
// home button does: the game stands still, its sound stops, and what it holds is saved.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "app/WindowGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PreferencesFile.h"
#include "engine/platform/Window.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameController.h"
#include "game/services/PrefKeys.h"
#include "game/ui/InGameCanvas.h"
#include "tests/engine/io/LockHolder.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/render/ScriptedSdlEvents.h"
#include "tests/engine/render/VirtualDisplay.h"
#include "tests/game/GameTestKit.h"

namespace {

// A null control, or one without a RectTransform, yields a default Rect instead of a crash, so
// callers can pass the result of a failed lookup.
engine::Rect ScreenRect(engine::GameObject* control) {
    const auto* rect = control ? control->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : engine::Rect{};
}

// Reads the preferences file itself, not the values Preferences holds in memory, so a balance that
// is earned but not yet written does not show here. A missing money entry counts as 0.
int SavedBalance() {
    const auto file = engine::PreferencesFile::Read(engine::Preferences::FilePath());
    const auto it = file.ints.find(game::PrefKeys::money);
    return it == file.ints.end() ? 0 : it->second;
}

// The run's payment cannot be saved while another process holds the data folder (a phone's
// storage busy): it stays in memory, and going to the background saves it.
TEST(WindowPhoneMode, TheBackgroundKeyPausesSilencesAndSavesTheBalance) {
    // Made before any thread of the game exists; it takes the lock once the run is under way.
    const engine::testing::TempFolder data;
    engine::testing::LockHolder other(data.path, false);
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    gametest::GameSession session(gametest::GameSession::Start::window);
    // The folder is switched and the preferences reloaded before the level loads, so the run reads
    // and writes its balance in the temporary folder.
    engine::DataFolder::Set(data.path);
    engine::Preferences::Reload();
    engine::Engine& engine = session.engine;
    ASSERT_TRUE(session.Load(1)) << engine::SceneLoader::LastFault();

    app::WindowOptions phone;
    phone.width = app::phoneWidth;
    phone.height = app::phoneHeight;
    phone.phone = true;
    engine::WindowSettings settings = app::WindowSettingsFor(phone);
    settings.fixedDelta = 1.0f / 60.0f;
    // 3600 frames at 1/60 s are one minute of game time: a stage whose condition never comes true
    // cannot hang the test, and the check of the final stage reports it.
    settings.maxFrames = 60 * 60;

    auto canvas = [] { return game::InGameCanvas::instance.Get(); };
    // Dereferences the canvas unchecked, so it may be called only after the null test at the top
    // of beforeFrame.
    auto gas = [&] { return &canvas()->gasButton->GetGameObject(); };
    enum class Stage { tap, lift, lock, paid, background, foreground, done };
    Stage stage = Stage::tap;
    long next = 30;
    int failedBefore = 0;
    int balance = 0;
    // -1 marks a stage that never ran, which a real saved balance of 0 could not be told from.
    int savedBeforeBackground = -1;
    int savedInBackground = -1;
    bool pausedInBackground = false;
    bool silentInBackground = false;
    double gameTimeAtBackground = 0.0;
    bool clockStood = false;
    bool resumed = false;
    engine::Rect pause;
    // One step of the script per call. A stage that returns early keeps its place and is tried
    // again on the next frame; one that needs time moves `next` further on. If the tap lands on
    // frame 30, the lift comes on 33 and the lock stage is first tried on 34.
    settings.beforeFrame = [&](long frame) {
        if (frame < next || canvas() == nullptr) return;
        next = frame + 1;
        switch (stage) {
            case Stage::tap:
                if (!gas()->ActiveInHierarchy()) return;
                pause = ScreenRect(canvas()->GetTransform().Find("Pause")
                                       ? &canvas()->GetTransform().Find("Pause")->GetGameObject()
                                       : nullptr);
                scripted::PushButtonAt(true, ScreenRect(gas()).Center(), app::phoneHeight);
                stage = Stage::lift;
                next = frame + 3;
                return;
            case Stage::lift:
                scripted::PushButtonAt(false, ScreenRect(gas()).Center(), app::phoneHeight);
                stage = Stage::lock;
                return;
            case Stage::lock:
                if (game::GameController::instance->gameState() != game::GameState::gameplay)
                    return;
                // Taken only once gameplay has begun, so the payment meets a held lock. A failing
                // ASSERT leaves just this lambda, not the test, and the stage would be tried again
                // next frame.
                ASSERT_TRUE(other.Take());
                failedBefore = engine::Preferences::FailedSaves();
                stage = Stage::paid;
                return;
            case Stage::paid:
                // Both signs are needed: a failed save alone might concern another preference, and
                // money alone would not show that writing it was refused.
                if (engine::Preferences::FailedSaves() == failedBefore ||
                    engine::Preferences::GetInt(game::PrefKeys::money) == 0)
                    return;
                balance = engine::Preferences::GetInt(game::PrefKeys::money);
                // The lock has to be gone before the key is pushed, or the save on going to the
                // background would fail too. The file is read in between to show that nothing had
                // written the balance by then.
                other.Kill();
                savedBeforeBackground = SavedBalance();
                scripted::PushKey(SDLK_F9);
                stage = Stage::background;
                next = frame + 2;
                return;
            case Stage::background: {
                pausedInBackground = engine.IsPaused();
                auto* null = dynamic_cast<engine::NullAudioBackend*>(
                    &engine.GetSystem<engine::AudioSystem>().Backend());
                // Only the null backend is asked whether it is paused; with any other, silence is
                // taken as given.
                silentInBackground = null == nullptr || null->IsPaused();
                savedInBackground = SavedBalance();
                gameTimeAtBackground = engine::Time::GameTime();
                stage = Stage::foreground;
                next = frame + 5;
                return;
            }
            case Stage::foreground:
                // Exact equality is meant: over the five frames since the background stage, a
                // stopped clock adds nothing at all.
                clockStood = engine::Time::GameTime() == gameTimeAtBackground;
                scripted::PushKey(SDLK_F9);
                stage = Stage::done;
                next = frame + 10;
                return;
            case Stage::done:
                resumed = !engine.IsPaused() && engine::Time::GameTime() > gameTimeAtBackground;
                engine.RequestQuit();
                return;
        }
    };
    EXPECT_EQ(engine::RunWindowLoop(engine, settings), 0);
    // Comes before the ASSERT below, whose early return would otherwise leave the data folder
    // pointing at this test's temporary one.
    engine::DataFolder::Set("");

    ASSERT_EQ(stage, Stage::done) << "the run stalled"
                                  << (engine.IsPaused() ? " with the game paused" : "");
    EXPECT_GE(pause.position.x + pause.size.x, 0.0f);
    EXPECT_LE(pause.position.x + pause.size.x, app::phoneWidth - app::phoneSafeArea.right + 0.5f)
        << "the pause button keeps off the phone's rounded corner";
    EXPECT_GT(balance, 0) << "the run paid";
    EXPECT_EQ(savedBeforeBackground, 0) << "the payment's save was held off";
    EXPECT_TRUE(pausedInBackground);
    EXPECT_TRUE(silentInBackground);
    EXPECT_EQ(savedInBackground, balance) << "the background saved the balance";
    EXPECT_TRUE(clockStood);
    EXPECT_TRUE(resumed);
}

}  // namespace
