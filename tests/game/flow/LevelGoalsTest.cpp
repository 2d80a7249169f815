/*
 * Checks how a level goal is judged and read from JSON, and how the level table is searched and
 * kept. The goal managers and most tables are built by hand on fresh objects; the last test uses
 * the shared table filled from its template.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameTestKit.h"
#include "game/flow/SerializedGameData.h"
#include "game/services/Level0GoalManager.h"

using game::GoalProgress;
using game::LevelData;
using game::SerializedGameData;

namespace {

using LevelGoalsTest = gametest::GameFixture;

TEST_F(LevelGoalsTest, TheDistanceGoalNeedsStrictlyMoreThanItsTarget) {
    auto* goals = engine::GameObject::Create("Goal")->AddComponent<game::Level0GoalManager>();
    EXPECT_EQ(goals->targetDistance, 150.0f);
    // The derived manager registers itself under the base class, which is how other code finds the
    // goal without knowing its kind.
    EXPECT_EQ(game::LevelGoalManager::instance.Get(), goals);
    struct Case {
        float distance;
        GoalProgress progress;
    };
    // The target itself is the edge: 150 fails and 150.01 completes.
    for (const Case c :
         {Case{0.0f, GoalProgress::failed}, Case{150.0f, GoalProgress::failed},
          Case{150.01f, GoalProgress::completed}, Case{149.0f, GoalProgress::failed}}) {
        game::RaceStats stats;
        stats.maxDistance = c.distance;
        EXPECT_EQ(goals->GetGoal(stats).progress, c.progress) << c.distance;
    }
}

TEST_F(LevelGoalsTest, TheGoalRecordReadsFromContentByName) {
    auto* goals = engine::GameObject::Create("Goal")->AddComponent<game::LevelGoalManager>();
    engine::ReadContext ctx("level.json");
    engine::FieldTraits<game::LevelGoal>::Read(
        nlohmann::json::parse(R"({"goalName": "Level0Goal", "goalReward": 500,
            "goalDisplayName": "Fly 150 m", "progress": "none"})"),
        goals->goal, ctx);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_FALSE(ctx.Failed()) << ctx.Faults().front();
    EXPECT_EQ(goals->goal.goalReward, 500);
    EXPECT_EQ(goals->goal.progress, GoalProgress::none);
    EXPECT_STREQ(game::GoalProgressName(GoalProgress::completed), "completed");
}

TEST_F(LevelGoalsTest, LevelDataFindsTheFirstRecordOfItsTypeAndOtherwiseZeros) {
    auto* data = engine::GameObject::Create("Data")->AddComponent<SerializedGameData>();
    // Each record holds id, type, first reward and subsequent reward. Id 3 appears twice with type
    // 0, so a search must stop at the first to return 100 and not 999.
    data->parkourLevelsData = {{3, 0, 100, 10}, {3, 0, 999, 99}, {4, 0, 200, 20}};
    data->killerLevelsData = {{3, 1, 300, 30}};
    struct Case {
        int type;
        int id;
        int firstReward;
    };
    // Type 0 searches the parkour list and 1 the killer list. An unknown id or any other type,
    // negative ones included, gives a record of zeros.
    for (const Case c : {Case{0, 3, 100}, Case{0, 4, 200}, Case{1, 3, 300}, Case{1, 4, 0},
                         Case{2, 3, 0}, Case{-1, 3, 0}}) {
        const LevelData found = data->GetLevelData(c.type, c.id);
        EXPECT_EQ(found.firstReward, c.firstReward) << c.type << "/" << c.id;
        if (c.firstReward == 0) {
            EXPECT_EQ(found.id, 0);
            EXPECT_EQ(found.type, 0);
            EXPECT_EQ(found.susequentReward, 0);
        }
    }
    EXPECT_EQ(SerializedGameData::GetKillerFormat(12), "killer_level_12");
    EXPECT_EQ(SerializedGameData::GetParkourFormat(0), "parkour_level_0");
}

TEST_F(LevelGoalsTest, TheLevelTableComesFromItsTemplateOnceAndOutlivesTheScene) {
    // Capturing starts before the first call to instance(), so errors from loading the template
    // are counted too.
    engine::LogCapture log;
    SerializedGameData* data = SerializedGameData::instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::error), 0);
    EXPECT_FALSE(data->parkourLevelsData.empty());
    EnterScene(2);
    // The same pointer after a scene change means the table was neither destroyed nor built again.
    EXPECT_EQ(SerializedGameData::instance(), data);
}

}  // namespace
