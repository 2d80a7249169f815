#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TempFolder.h"

namespace gametest {

// A data folder of its own for one test, so saves never reach the player's real one.
struct TempDataFolder : engine::testing::TempDataFolder {
    TempDataFolder() { engine::Preferences::Reload(); }
    // Drops what the store holds in memory and reads the saved file, as a new launch would.
    static void Relaunch() { engine::Preferences::Reload(); }
};

// An engine whose build list holds empty scenes, so a test can stand in any level's scene
// (level N is scene N + 1).
struct GameFixture : ::testing::Test {
    GameFixture() {
        std::vector<engine::SceneEntry> scenes;
        for (int i = 0; i < 21; ++i)
            scenes.push_back({"Scene" + std::to_string(i), ""});
        engine.SetBuildList(std::move(scenes));
        engine.SetSceneBuilder(
            [](const engine::SceneEntry&, std::vector<engine::GameObject*>&) { return true; });
    }
    void EnterScene(int buildIndex) { ASSERT_TRUE(engine.LoadSceneNow(buildIndex)); }
    // Frames at 60 per second of real time.
    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 60.0f);
    }

    TempDataFolder data;
    engine::Engine engine;
};

}  // namespace gametest
