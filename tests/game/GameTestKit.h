#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"

namespace gametest {

// A data folder of its own for one test, so saves never reach the player's real one.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wreckway-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
        engine::DataFolder::Set(path);
        engine::Preferences::Reload();
    }
    ~TempDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        engine::DataFolder::Set("");
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // Drops what the store holds in memory and reads the saved file, as a new launch would.
    static void Relaunch() { engine::Preferences::Reload(); }

    std::string path;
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
