#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneReport.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/platform/TempFolder.h"

namespace gametest {

// A data folder of its own for one test, so saves never reach the player's real one.
struct TempDataFolder : engine::testing::TempDataFolder {
    TempDataFolder() { engine::Preferences::Reload(); }
    // Drops what the store holds in memory and reads the saved file, as a new launch would.
    static void Relaunch() { engine::Preferences::Reload(); }
};

// The game on an engine of its own, with a data folder of its own, played frame by frame. Every
// test that starts scenes plays on one, started one of three ways:
//  - standIns: a build list of empty scenes, so a test can stand in any level's scene (level N
//    is scene N + 1) with objects of its own;
//  - headless: the game's own scenes as the headless runner starts them: a silent sound device,
//    a 1280 x 720 interface and random numbers from seed 1;
//  - window: the game's own scenes as the window game starts them, before its window opens.
class GameSession {
public:
    enum class Start { standIns, headless, window };

    explicit GameSession(Start start) {
        if (start == Start::standIns) {
            std::vector<engine::SceneEntry> scenes;
            for (int i = 0; i < 21; ++i)
                scenes.push_back({"Scene" + std::to_string(i), ""});
            engine.SetBuildList(std::move(scenes));
            engine.SetSceneBuilder(
                [](const engine::SceneEntry&, std::vector<engine::GameObject*>&) { return true; });
            return;
        }
        if (start == Start::headless) {
            engine.SetSystem(std::make_unique<engine::AudioSystem>(
                std::make_unique<engine::NullAudioBackend>()));
            engine::UISystem::Current().SetScreenSize({1280.0f, 720.0f});
            engine::Random::InitState(1);
        }
        contentInstalled = engine::SceneLoader::InstallBuildList(engine);
        EXPECT_TRUE(contentInstalled) << engine::SceneLoader::LastFault();
    }

    void EnterScene(int buildIndex) { ASSERT_TRUE(engine.LoadSceneNow(buildIndex)); }
    // A scene of the game's build list.
    bool Load(int buildIndex) { return contentInstalled && engine.LoadSceneNow(buildIndex); }
    // A test scene of content/Scenes, loaded by name: it has no place in the build list.
    bool LoadTestScene(const std::string& name) {
        return contentInstalled && engine.LoadSceneNow({name, "Scenes/" + name + ".json"});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    // Frames at 60 per second of real time.
    void RunSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The back key (Escape) pressed in one frame and let go in the next; whether the game took
    // it in the frame it went down (the window game quits on a back key nobody takes).
    bool PressBackKey() {
        auto& input = engine.GetSystem<engine::InputSystem>();
        input.Queue(engine::InputEvent::Key(engine::KeyCode::escape, true));
        engine.Frame(1.0f / 60.0f);
        const bool taken = input.BackKeyTaken();
        input.Queue(engine::InputEvent::Key(engine::KeyCode::escape, false));
        engine.Frame(1.0f / 60.0f);
        return taken;
    }

    // A finger on an interface control's centre.
    static void Pointer(int id, engine::PointerPhase phase, engine::GameObject* control) {
        ASSERT_NE(control, nullptr);
        auto* rect = control->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        engine::EventSystem::Current().InjectPointer(id, phase, rect->ScreenRect().Center());
    }

    // What the scene's reporters say of the run, as the headless runner prints it.
    nlohmann::json Summary() {
        nlohmann::json summary = nlohmann::json::object();
        for (auto* reporter : engine.FindObjectsOfType<engine::SceneReporter>())
            reporter->Report(summary);
        return summary;
    }

    TempDataFolder data;
    engine::Engine engine;

private:
    bool contentInstalled = false;
};

// The session as a test fixture, on stand-in scenes.
struct GameFixture : ::testing::Test, GameSession {
    GameFixture() : GameSession(Start::standIns) {}
};

}  // namespace gametest
