// The developer screen capture: frames saved while space is held, inside the data folder only.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/time/Time.h"
#include "game/GameTestKit.h"
#include "game/ui/chupscreen.h"

namespace {

// Drives the capture component with queued key events and looks for the saved shots by frame
// number, then checks the path rule alone, without a scene. The fixture enters scene 0 before the
// test body, so the later move to scene 1 is a real scene change.
struct ScreenCaptureTest : gametest::GameFixture {
    ScreenCaptureTest() { EnterScene(0); }
};

TEST_F(ScreenCaptureTest, HoldingSpaceSavesEachFrameUntilItIsLetGo) {
    engine::GameObject* object = engine::GameObject::Create("Capture");
    object->AddComponent<game::chupscreen>();
    Frames(1);
    auto& input = engine.GetSystem<engine::InputSystem>();
    input.Queue(engine::InputEvent::Key(engine::KeyCode::space, true));
    Frames(2);
    // Read after both held frames have run, so it numbers the second: if it is 10, shots 9 and 10
    // must exist and 11 must not.
    const long lastHeld = engine::Time::FrameCount();
    input.Queue(engine::InputEvent::Key(engine::KeyCode::space, false));
    Frames(2);
    for (long frame = lastHeld - 1; frame <= lastHeld; ++frame)
        EXPECT_TRUE(engine::Files::Exists(game::chupscreen::ShotPath("ScreenshotFolder", frame)))
            << frame;
    EXPECT_FALSE(
        engine::Files::Exists(game::chupscreen::ShotPath("ScreenshotFolder", lastHeld + 1)));
    EXPECT_EQ(game::chupscreen::ShotPath("ScreenshotFolder", 7),
              engine::DataFolder::File("ScreenshotFolder") + "/0007 shot.png");
    EnterScene(1);
    EXPECT_NE(engine::GameObject::Find("Capture"), nullptr) << "kept across scene loads";
}

TEST(ScreenCapturePath, OnlyAPlainFolderNameIsUsed) {
    for (const char* folder : {"", ".", "..", "../up", "/tmp", "a\\b"})
        EXPECT_EQ(game::chupscreen::ShotPath(folder, 1), "") << folder;
    // Five digits outgrow the four-digit padding, yet the path must not be empty, which is the
    // result for a refused folder.
    EXPECT_NE(game::chupscreen::ShotPath("Shots", 12345), "");
}

}  // namespace
