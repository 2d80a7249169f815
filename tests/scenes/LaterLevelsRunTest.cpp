// Levels 10 to 19 on their real scenes: each one's autoplayed run ends in its results without an
// error, and each goal level's goal is met by one fixed run and by no level left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "game/services/LevelGoalManager.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStats.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/MainMenuCanvas.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/GameTestKit.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

// One played run of a level: the vehicle chosen in the shop (its catalogue index), the ramp
// slider, and the dismount released at 2.5 s with the swing at `swing`. Goal levels are given a
// run that meets their goal.
struct LevelCase {
    int level;
    const char* scene;
    bool hasGoal;
    int vehicle;
    float ramp;
    float swing;
};

constexpr LevelCase cases[] = {
    {10, "Level10", false, 0, 0.5f, 0.5f}, {11, "Level11", false, 0, 0.5f, 0.5f},
    {12, "Level12", true, 4, 0.8f, 0.3f},  {13, "Level13", true, 4, 0.8f, 0.3f},
    {14, "Level14", false, 0, 0.5f, 0.5f}, {15, "Level15", false, 0, 0.5f, 0.5f},
    {16, "Level16", true, 0, 0.5f, 0.5f},  {17, "Level17", false, 0, 0.5f, 0.5f},
    {18, "Level18", false, 0, 0.5f, 0.5f}, {19, "Level19", false, 0, 0.5f, 0.5f},
};

// A played level runs to its results unless it meets this frame limit (app/HeadlessRunner.h).
constexpr long frameLimit = 90 * 60;

bool AllFinite(const nlohmann::json& node) {
    if (node.is_number_float()) return std::isfinite(node.get<double>());
    if (node.is_structured()) {
        for (const auto& child : node)
            if (!AllFinite(child)) return false;
    }
    return true;
}

TEST(LaterLevels, EachRunEndsInItsResultsAndEachGoalIsMetByItsRun) {
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.scene);
        const engine::testing::TempFolder data;
        std::ofstream(data.File("prefs.json"))
            << R"({"int": {"composition-id": )" << c.vehicle << R"(}, "float": {}})";
        const scenetest::RunResult result = scenetest::RunWreckway(
            "--headless --autoplay --scene " + std::to_string(c.level + 1) + " --ramp-height " +
            std::to_string(c.ramp) + " --dismount-at 2.5 --dismount-progress " +
            std::to_string(c.swing) + " --data-dir " + data.path);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const nlohmann::json summary = scenetest::LastLine(result.output);
        ASSERT_TRUE(summary.is_object()) << result.output;
        EXPECT_EQ(summary["scene"], c.scene) << "level N is scene N + 1 of the build list";
        EXPECT_EQ(summary["errors"], 0);
        EXPECT_TRUE(AllFinite(summary));
        EXPECT_GT(summary["events"]["results"].get<long>(), 0) << "the run ends at rest";
        EXPECT_LT(summary["frames"].get<long>(), frameLimit);
        EXPECT_GT(summary["money_earned"].get<int>(), 0);
        if (c.hasGoal)
            EXPECT_EQ(summary["goal"], "completed");
        else
            EXPECT_TRUE(summary["goal"].is_null()) << "a level without a goal shows none";
    }
}

// The goal levels left alone for twelve seconds, the rider waiting on the ramp: their props
// settle (the pins stand, the giant swings his cage) and no goal is met by itself.
TEST(LaterLevels, NoGoalIsMetWithoutARun) {
    for (const LevelCase& c : cases) {
        if (!c.hasGoal) continue;
        SCOPED_TRACE(c.scene);
        gametest::GameSession session(gametest::GameSession::Start::headless);
        ASSERT_TRUE(session.Load(c.level + 1)) << engine::SceneLoader::LastFault();
        for (int frame = 0; frame < 12 * 60; ++frame)
            session.engine.Frame(1.0f / 60.0f);
        game::LevelGoalManager* manager = game::LevelGoalManager::instance.Get();
        ASSERT_NE(manager, nullptr);
        EXPECT_NE(manager->GetGoal(game::RaceStats{}).progress, game::GoalProgress::completed);
    }
}

// A bought level's button on the main menu's level page starts its scene, and from its results
// the strip's button of the next level starts that one.
TEST(LaterLevels, TheMenusLevelPageAndTheResultsStripStartEachLevel) {
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.scene);
        const int next = c.level == 19 ? 10 : c.level + 1;
        gametest::GameSession session(gametest::GameSession::Start::headless);
        engine::Preferences::SetInt(game::PrefKeys::LevelProgressKey(c.level), 1);
        engine::Preferences::SetInt(game::PrefKeys::LevelProgressKey(next), 1);
        engine::Preferences::Save();
        ASSERT_TRUE(session.Load(0)) << engine::SceneLoader::LastFault();
        const auto startsScene = [&session](int scene) {
            for (int frame = 0; frame < 5 * 60; ++frame) {
                session.engine.Frame(1.0f / 60.0f);
                if (engine::SceneManager::GetActiveScene().BuildIndex() == scene) return true;
            }
            return false;
        };
        session.engine.Frame(1.0f / 60.0f);
        game::MainMenuCanvas* menu = game::MainMenuCanvas::instance.Get();
        ASSERT_NE(menu, nullptr);
        // The level page opens; its strip is tapped in the world, and the tap lands on the
        // canvas's handler.
        menu->GotoLevelsMenu(true);
        for (int frame = 0; frame < 60; ++frame)
            session.engine.Frame(1.0f / 60.0f);
        game::ScrollButton& button = *menu->levelsButtons.at(static_cast<size_t>(c.level));
        EXPECT_EQ(button.state(), game::ScrollLevelButtonState::unlocked);
        menu->LevelButtonClick(button);
        ASSERT_TRUE(startsScene(c.level + 1));
        EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), c.scene);

        session.engine.Frame(1.0f / 60.0f);
        game::InGameCanvas* canvas = game::InGameCanvas::instance.Get();
        ASSERT_NE(canvas, nullptr);
        canvas->GameEnd();
        for (int frame = 0; frame < 30; ++frame)
            session.engine.Frame(1.0f / 60.0f);
        canvas->levelsButtons.at(static_cast<size_t>(next))
            ->GetGameObject()
            .GetComponent<engine::Button>()
            ->Press();
        ASSERT_TRUE(startsScene(next + 1));
        EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level" + std::to_string(next));
    }
}

}  // namespace
