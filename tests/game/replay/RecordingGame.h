#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/HeadlessRunner.h"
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

namespace replaytest {

// The game as the window runs it, recording, with a finger on the level's gas.
struct RecordingGame {
    engine::testing::TempDataFolder data;
    engine::Engine engine;
    game::ReplayRecorder& recorder = engine.GetSystem<game::ReplayRecorder>();

    explicit RecordingGame(const char* scene) {
        engine::Preferences::Reload();
        engine.SetSystem(
            std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
        app::RunOptions options;
        options.scene = scene;
        EXPECT_TRUE(app::StartRun(engine, options));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(app::fixedFrameDelta);
    }
    // A tap on the gas, through the input system as a finger's would come: down for a frame.
    void TapGas() {
        const game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
        ASSERT_NE(canvas, nullptr);
        const auto* rect = canvas->gasButton->GetGameObject().GetComponent<engine::RectTransform>();
        for (const engine::PointerPhase phase :
             {engine::PointerPhase::down, engine::PointerPhase::up}) {
            engine.GetSystem<engine::InputSystem>().Queue(
                engine::InputEvent::Pointer(0, phase, rect->ScreenRect().Center()));
            Frames(1);
        }
    }
    // Level 0 entered at the end of a frame.
    void EnterLevel() {
        ASSERT_TRUE(engine.LoadScene(1));
        Frames(1);
    }
};

}  // namespace replaytest
