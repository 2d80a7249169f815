// Every level of the build list played by itself, headless, as a player's fingers would: it
// loads, plays and ends in its results with nothing logged as an error and every value finite.
// A goal level's goal is reached by a setting known to reach it, and never by a rider who stays
// at the top of the ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "game/services/LevelGoalManager.h"
#include "game/services/PrefKeys.h"
#include "game/stickman/StickmanPhysicsLimb.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/MainMenuCanvas.h"
#include "game/ui/ScrollButton.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/replay/RecordingGame.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

using game::GoalProgress;

// The levels of the build list: every scene after the main menu.
std::vector<std::string> Levels() {
    std::ifstream file(engine::Resources::ContentRoot() + "/Scenes/build.json");
    const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
    std::vector<std::string> levels;
    if (!list.is_object() || !list["scenes"].is_array()) return levels;
    for (size_t i = 1; i < list["scenes"].size(); ++i)
        levels.push_back(list["scenes"][i].get<std::string>());
    return levels;
}

// Where a summary holds a number that is not finite (the runner prints such a value as null).
void FindNonFinite(const nlohmann::json& node, const std::string& path,
                   std::vector<std::string>& found) {
    if (node.is_object()) {
        for (const auto& [key, child] : node.items())
            FindNonFinite(child, path + "." + key, found);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            FindNonFinite(node[i], path + "[" + std::to_string(i) + "]", found);
    } else if (node.is_null() && path != ".goal") {
        found.push_back(path);
    } else if (node.is_number_float() && !std::isfinite(node.get<double>())) {
        found.push_back(path);
    }
}

// The vehicle the player rides (its place in the catalogue) and whether its nitro is on.
struct Ride {
    int vehicle = 0;  // the free bike
    int nitro = 0;
};

// An autoplayed run of the level of build index `scene`, on a fresh data folder holding only the
// choice of vehicle.
nlohmann::json PlayLevel(size_t scene, const std::string& options, Ride ride, int& exitCode) {
    const engine::testing::TempFolder data;
    std::ofstream(data.File("prefs.json"))
        << nlohmann::json{{"int", {{"composition-id", ride.vehicle}, {"use-nitro", ride.nitro}}},
                          {"float", nlohmann::json::object()}};
    const scenetest::RunResult run =
        scenetest::RunWreckway("--headless --autoplay --scene " + std::to_string(scene) + " " +
                               options + " --data-dir '" + data.path + "'");
    exitCode = run.exitCode;
    return scenetest::LastLine(run.output);
}

TEST(LevelsRun, EveryLevelPlaysToItsResultsCleanly) {
    const std::vector<std::string> levels = Levels();
    ASSERT_GE(levels.size(), 2u) << "level 0 and at least one more";
    for (size_t i = 0; i < levels.size(); ++i) {
        int exitCode = -1;
        const nlohmann::json summary =
            PlayLevel(i + 1, "--seed 1 --dismount-at 1.5 --dismount-progress 0.5", {}, exitCode);
        ASSERT_TRUE(summary.is_object()) << levels[i];
        EXPECT_EQ(exitCode, 0) << levels[i];
        EXPECT_EQ(summary["scene"], levels[i]);
        EXPECT_EQ(summary["errors"], 0) << levels[i];
        EXPECT_GE(summary["events"]["results"].get<long>(), 0) << levels[i] << " ended its run";
        EXPECT_EQ(summary["states"].back()["state"], "after_gameplay") << levels[i];
        std::vector<std::string> nonFinite;
        FindNonFinite(summary, "", nonFinite);
        EXPECT_TRUE(nonFinite.empty()) << levels[i] << ": " << nonFinite.front();
    }
}

// Runs the level sweep found never reaching their results, the dragster with its nitro each
// time: one lying at the barrier (level 7, also played on level 0), one whose rider kept rocking
// where it lay on level 1. Each must end in its results within a minute of game time.
TEST(LevelsRun, RunsOnceFoundEndlessReachTheirResults) {
    const struct {
        size_t scene;
        const char* options;
    } cases[] = {
        {1, "--seed 1936240864 --ramp-height 0.919 --dismount-at 1.243 --dismount-progress 0.131"},
        {8, "--seed 1936240864 --ramp-height 0.919 --dismount-at 1.243 --dismount-progress 0.131"},
        {2, "--seed 1551445343 --ramp-height 0.603 --dismount-at 2.303 --dismount-progress 0.14"},
    };
    for (const auto& c : cases) {
        int exitCode = -1;
        const nlohmann::json summary =
            PlayLevel(c.scene, std::string("--frames 3600 ") + c.options, {5, 1}, exitCode);
        ASSERT_TRUE(summary.is_object()) << "scene " << c.scene;
        EXPECT_EQ(exitCode, 0) << "scene " << c.scene;
        EXPECT_EQ(summary["vehicle"]["name"], "Dragster");
        EXPECT_GE(summary["events"]["results"].get<long>(), 0) << "scene " << c.scene;
        EXPECT_EQ(summary["states"].back()["state"], "after_gameplay") << "scene " << c.scene;
    }
}

// A rider carried off the end of the world falls for good and never comes to rest: once far
// under every level's ground, his run ends in its results. Level 0's world is taken away from
// under him just after the throw.
TEST(LevelsRun, ARiderFallingOutOfTheWorldReachesTheResults) {
    replaytest::RecordingGame game("1");
    game.Frames(20);
    game.TapGas();
    game.Frames(260);
    const auto state = [&] {
        return app::BuildSummary(game.engine, nlohmann::json::object())["states"].back()["state"];
    };
    ASSERT_EQ(state(), "gameplay") << "thrown, not yet at rest";
    // Everything but the rider's limbs: the ground, the ramp, the props and the vehicle.
    for (engine::Collider* c : game.engine.FindObjectsOfType<engine::Collider>()) {
        if (c->GetComponentInParent<game::StickmanPhysicsLimb>() == nullptr) c->SetEnabled(false);
    }
    game.Frames(60 * 10);
    EXPECT_EQ(state(), "after_gameplay");
}

// Each goal level with a few runs that reach its goal (found by sweeping ramp heights, dismount
// timings and vehicles); at least one of them must still reach it.
struct GoalRun {
    const char* options;
    Ride ride;
};
struct GoalCase {
    int level;
    std::vector<GoalRun> runs;
};
const GoalCase goalCases[] = {
    {2,
     {{"--seed 1667477268 --ramp-height 0.307 --dismount-at 5.635 --dismount-progress 0.65",
       {5, 0}},
      {"--seed 633119867 --ramp-height 0.645 --dismount-at 6.551 --dismount-progress 0.066",
       {2, 1}},
      {"--seed 329402430 --ramp-height 0.835 --dismount-at 4.935 --dismount-progress 0.836",
       {0, 0}}}},
    {5,
     {{"--seed 577662262 --ramp-height 0.657 --dismount-at 4.832 --dismount-progress 0.143",
       {3, 0}},
      {"--seed 1945562164 --ramp-height 0.21 --dismount-at 4.381 --dismount-progress 0.2", {2, 1}},
      {"--seed 2124831834 --ramp-height 0.987 --dismount-at 6.234 --dismount-progress 0.113",
       {0, 1}}}},
    {7,
     {{"--seed 1915099636 --ramp-height 0.203 --dismount-at 6.047 --dismount-progress 0.692",
       {0, 1}},
      {"--seed 1004559602 --ramp-height 0.56 --dismount-at 4.51 --dismount-progress 0.838", {5, 1}},
      {"--seed 887520846 --ramp-height 0.213 --dismount-at 3.738 --dismount-progress 0.035",
       {1, 0}}}},
    {8,
     {{"--seed 977440354 --ramp-height 0.853 --dismount-at 4.531 --dismount-progress 0.382",
       {4, 1}},
      {"--seed 926612557 --ramp-height 0.308 --dismount-at 6.494 --dismount-progress 0.378",
       {5, 1}},
      {"--seed 1585306365 --ramp-height 0.184 --dismount-at 2.587 --dismount-progress 0.644",
       {2, 1}}}},
};

TEST(LevelsRun, EachGoalIsReachedByARunThatAimsForIt) {
    for (const GoalCase& c : goalCases) {
        int reached = 0;
        for (const GoalRun& run : c.runs) {
            int exitCode = -1;
            const nlohmann::json summary = PlayLevel(c.level + 1, run.options, run.ride, exitCode);
            ASSERT_TRUE(summary.is_object()) << "level " << c.level << ": " << run.options;
            EXPECT_EQ(exitCode, 0) << "level " << c.level << ": " << run.options;
            if (summary["goal"] == "completed") ++reached;
        }
        EXPECT_GE(reached, 1) << "level " << c.level;
    }
}

TEST(LevelsRun, NoGoalIsReachedByARiderWhoStaysOnTheRamp) {
    for (const GoalCase& c : goalCases) {
        gametest::GameSession session(gametest::GameSession::Start::headless);
        ASSERT_TRUE(session.Load(c.level + 1)) << engine::SceneLoader::LastFault();
        // Nobody touches the gas: the rider waits at the top for ten seconds.
        session.RunSeconds(10.0f);
        game::LevelGoalManager* manager = game::LevelGoalManager::instance.Get();
        ASSERT_NE(manager, nullptr) << "level " << c.level << " has a goal";
        EXPECT_NE(manager->GetGoal(game::RaceStats{}).progress, GoalProgress::completed)
            << "level " << c.level;
    }
}

TEST(LevelsRun, TheMenuAndTheResultsStripStartEveryLevel) {
    const std::vector<std::string> levels = Levels();
    // From the main menu's level page (scene 0) and from the strip at the end of a run of level
    // 0 (scene 1), each bought level's button loads the level's scene.
    for (const int from : {0, 1}) {
        for (size_t i = 0; i < levels.size(); ++i) {
            gametest::GameSession session(gametest::GameSession::Start::headless);
            engine::Preferences::SetInt(game::PrefKeys::LevelProgressKey(static_cast<int>(i)), 1);
            ASSERT_TRUE(session.Load(from)) << engine::SceneLoader::LastFault();
            session.Frames(2);
            std::vector<engine::Ref<game::ScrollButton>> buttons;
            if (from == 0) {
                game::MainMenuCanvas::instance->UpdateLevelButtons();
                buttons = game::MainMenuCanvas::instance->levelsButtons;
            } else {
                game::InGameCanvas::instance->UpdateLevelButtons();
                buttons = game::InGameCanvas::instance->levelsButtons;
            }
            ASSERT_GT(buttons.size(), i);
            buttons[i]->Click();
            session.Frames(2);
            EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), static_cast<int>(i) + 1)
                << levels[i] << " from scene " << from;
            EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), levels[i]);
        }
    }
}

}  // namespace
