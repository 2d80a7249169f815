/*
 * Checks how a run is measured from the ramp barrier and turned into money, and how the balance is
 * stored. The money and rounding functions are tested alone with tables of cases. The fixture then
 * builds a stats manager with a barrier, and its tests call Initialize and CalculateStats and read
 * the manager's current record. The last tests cover the economy, whose balance has to outlast
 * scenes and launches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameTestKit.h"
#include "game/services/Economy.h"
#include "game/services/Level0GoalManager.h"
#include "game/services/RaceStatsManager.h"

using game::GoalProgress;
using game::RaceStats;
using game::RaceStatsManager;

namespace {

// The weights behind the rows are 50 per second of air, 150 per fracture, 10 per unit of distance,
// 20 per unit of height and 1500 for the goal, with collected money added as it is. The fifth row
// is 225 + 300 + 800 + 240 = 1565, and 1565^1.3 / 200 = 71.09 pays 70.
TEST(MoneyFunction, PaysTheWeightedSumToThePowerOfOnePointThreeRoundedDownToFives) {
    struct Case {
        float airTime;
        int fractures;
        float distance;
        float height;
        bool reachedGoal;
        int additional;
        // Applied before the rounding: 16.13 * 2.5 = 40.3 pays 40, whereas rounding first would
        // give 15 * 2.5 = 37.5.
        float modifier;
        int money;
    };
    const Case cases[] = {
        {2.0f, 0, 30.0f, 5.0f, false, 0, 1.0f, 15},     // 500^1.3 / 200 = 16.13
        {0.0f, 0, 0.0f, 0.0f, false, 0, 1.0f, 0},       // an empty run
        {1.0f, 0, 0.0f, 0.0f, false, 0, 1.0f, 0},       // 0.81 rounds down to 0
        {0.0f, 3, 0.0f, 0.0f, false, 0, 1.0f, 10},      // 450 -> 14.07
        {4.5f, 2, 80.0f, 12.0f, false, 0, 1.0f, 70},    // 71.09
        {0.0f, 0, 0.0f, 0.0f, true, 0, 1.0f, 65},       // the goal bonus alone: 67.28
        {0.0f, 0, 10.0f, 0.0f, false, 250, 1.0f, 10},   // collected money joins the sum
        {2.0f, 0, 30.0f, 5.0f, false, 0, 2.5f, 40},     // the modifier scales before rounding
        {2.0f, 0, 30.0f, 5.0f, false, 0, 0.0f, 0},      // a level left at 0 pays nothing
        {0.0f, 0, 70.0f, 0.0f, false, 0, 1.0f, 20},     // 24.98 stays below 25
        {0.0f, 0, 59.0f, 0.0f, false, 0, 1.0f, 20},     // 20.002 just reaches 20
        {6.0f, 5, 150.5f, 20.0f, false, 0, 1.0f, 160},  // 162.44
        {0.0f, 0, 0.0f, 0.0f, false, -100, 1.0f, 0},    // a negative sum earns nothing
        {std::numeric_limits<float>::quiet_NaN(), 0, 10.0f, 0.0f, false, 0, 1.0f, 0},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        RaceStats stats;
        stats.airTime = c.airTime;
        stats.fracturesCount = c.fractures;
        stats.maxDistance = c.distance;
        stats.maxHeight = c.height;
        stats.reachedLevelGoal = c.reachedGoal;
        stats.additionalMoneyCollected = c.additional;
        // A static function that gets all it needs as arguments, so these cases run without a
        // scene or a manager.
        EXPECT_EQ(RaceStatsManager::DefaultStatsSum(stats, c.modifier), c.money)
            << "air " << c.airTime << " fractures " << c.fractures << " distance " << c.distance
            << " height " << c.height << " modifier " << c.modifier;
    }
}

// The remainder takes the sign of the value, so results move towards zero: -7 by 5 leaves -2 and
// gives -5, not -10. A negative step acts like a positive one. A step of 0 skips the remainder and
// leaves only the rounding, where 2.5 goes to 2 and 3.5 to 4. Values too large for the result stop
// at its maximum, and NaN gives 0.
TEST(MoneyFunction, RoundToPercistenceTakesTheSignedRemainderThenRoundsHalvesToEven) {
    struct Case {
        float value;
        int step;
        int result;
    };
    const Case cases[] = {
        {16.13f, 5, 15},
        {20.0f, 5, 20},
        {19.999f, 5, 15},
        {4.999f, 5, 0},
        {0.0f, 5, 0},
        {123.4f, 10, 120},
        {-7.0f, 5, -5},
        {-2.0f, 5, 0},
        {12.0f, -5, 10},
        {2.5f, 0, 2},
        {3.5f, 0, 4},
        {-2.5f, 0, -2},
        {1e12f, 5, std::numeric_limits<std::int32_t>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaceStatsManager::RoundToPercistence(c.value, c.step), c.result)
            << c.value << " by " << c.step;
    }
}

struct RaceStatsManagerTest : gametest::GameFixture {
    RaceStatsManagerTest() {
        EnterScene(1);  // level 0
        auto* barrierObject = engine::GameObject::Create("RampBarrier");
        // Distance and height are counted from this point, so a run ending at (70, 13) measures 30
        // and 10.
        barrierObject->GetTransform().SetPosition({40.0f, 3.0f, 0.0f});
        manager = engine::GameObject::Create("Stats")->AddComponent<RaceStatsManager>();
        manager->rampBarrier.Reset(&barrierObject->GetTransform());
        // A modifier of 1 for every level keeps the expected sums unscaled. The table has to be
        // filled before Initialize, which reads the level's entry from it.
        manager->LevelMoneyModifiers.assign(20, 1.0f);
        manager->Initialize();
    }
    // Only the tests that call this have a distance goal; the fixture leaves the scene without
    // one.
    game::Level0GoalManager* AddDistanceGoal(int reward) {
        auto* goals = engine::GameObject::Create("Goal")->AddComponent<game::Level0GoalManager>();
        goals->goal.goalName = "Level0Goal";
        goals->goal.goalReward = reward;
        return goals;
    }
    RaceStatsManager* manager = nullptr;
};

TEST_F(RaceStatsManagerTest, MeasuresFromTheBarrierAndNeverBelowIt) {
    manager->currentRaceStats.fracturesCount = 2;
    // 30 - 40 and -4 - 3 are both negative, so distance and height count as 0.
    manager->CalculateStats(1.5f, 30.0f, -4.0f, 99);
    const RaceStats& stats = manager->currentRaceStats;
    EXPECT_EQ(stats.maxDistance, 0.0f);
    EXPECT_EQ(stats.maxHeight, 0.0f);
    EXPECT_EQ(stats.airTime, 1.5f);
    EXPECT_EQ(stats.fracturesCount, 2);  // the count gathered during the run, not the argument
    EXPECT_EQ(stats.totalMoneyEarned, RaceStatsManager::DefaultStatsSum(stats, 1.0f));
    EXPECT_FALSE(stats.goal.has_value());  // no goal manager in this scene

    // A second call without Initialize replaces the measured values instead of adding to them.
    manager->CalculateStats(0.0f, 70.0f, 13.0f, 0);
    EXPECT_FLOAT_EQ(stats.maxDistance, 30.0f);
    EXPECT_FLOAT_EQ(stats.maxHeight, 10.0f);
}

TEST_F(RaceStatsManagerTest, ACompletedGoalAddsItsRewardUnroundedAndAFailedOneOnlyShows) {
    auto* goals = AddDistanceGoal(333);
    // 151 past the barrier, just over the target of 150.
    manager->CalculateStats(2.0f, 40.0f + 151.0f, 3.0f, 0);
    const RaceStats& stats = manager->currentRaceStats;
    ASSERT_TRUE(stats.goal.has_value());
    EXPECT_EQ(stats.goal->progress, GoalProgress::completed);
    // The reward joins after the rounding to fives, so a reward of 333 is paid in full.
    EXPECT_EQ(stats.totalMoneyEarned, RaceStatsManager::DefaultStatsSum(stats, 1.0f) + 333);

    // Ending exactly on the target distance is not enough.
    manager->Initialize();
    // stats refers to the manager's own member, so it shows the new record after Initialize
    // without being fetched again.
    manager->CalculateStats(2.0f, 40.0f + goals->targetDistance, 3.0f, 0);
    ASSERT_TRUE(stats.goal.has_value());
    EXPECT_EQ(stats.goal->progress, GoalProgress::failed);
    // A failed goal stays in the record with its name, so it can still be shown, but adds no
    // money.
    EXPECT_EQ(stats.goal->goalName, "Level0Goal");
    EXPECT_EQ(stats.totalMoneyEarned, RaceStatsManager::DefaultStatsSum(stats, 1.0f));
}

TEST_F(RaceStatsManagerTest, TheBaseGoalKeepsWhatThePropsSetAndAGoneManagerCountsAsNone) {
    auto* object = engine::GameObject::Create("Goal");
    auto* goals = object->AddComponent<game::LevelGoalManager>();
    // The base manager does not judge the run: it reports the progress stored in its goal.
    goals->goal.goalReward = 50;
    goals->goal.progress = GoalProgress::none;
    // Ending exactly at the barrier with no air time and no fractures earns 0, so any money here
    // comes from the goal.
    manager->CalculateStats(0.0f, 40.0f, 3.0f, 0);
    EXPECT_EQ(manager->currentRaceStats.goal->progress, GoalProgress::none);
    EXPECT_EQ(manager->currentRaceStats.totalMoneyEarned, 0);

    game::LevelGoalManager::instance->goal.progress = GoalProgress::completed;  // a basket
    manager->CalculateStats(0.0f, 40.0f, 3.0f, 0);
    EXPECT_EQ(manager->currentRaceStats.totalMoneyEarned, 50);

    // Destroyed at once rather than later, so the very next calculation must already find no goal
    // manager.
    engine::Object::DestroyImmediate(object);
    manager->CalculateStats(0.0f, 40.0f, 3.0f, 0);
    EXPECT_FALSE(manager->currentRaceStats.goal.has_value());
    EXPECT_EQ(manager->currentRaceStats.totalMoneyEarned, 0);
}

TEST_F(RaceStatsManagerTest, EachLevelReadsItsOwnModifierAndAMissingOneKeepsTheDefault) {
    std::vector<float> modifiers(20, 1.0f);
    // The table is indexed by level, one less than the build index because the menu takes index 0:
    // scene 5 reads entry 4.
    modifiers[4] = 3.0f;
    EnterScene(5);  // level 4
    auto* stats = engine::GameObject::Create("Stats")->AddComponent<RaceStatsManager>();
    stats->LevelMoneyModifiers = modifiers;
    // The manager added in the new scene takes over the shared instance.
    EXPECT_EQ(RaceStatsManager::instance.Get(), stats);
    stats->currentRaceStats.maxDistance = 99.0f;
    stats->Initialize();
    EXPECT_EQ(stats->levelMoneyModifier, 3.0f);
    EXPECT_EQ(stats->currentRaceStats.maxDistance, 0.0f);  // a fresh record

    stats->LevelMoneyModifiers.resize(3);  // content that lists too few levels
    // Put back from 3, so that the check below shows that a failed lookup leaves the current value
    // alone.
    stats->levelMoneyModifier = 1.0f;
    engine::LogCapture log;
    // Only entries 0 to 2 are left, so level 4 has none: one error is logged and nothing is read
    // past the end.
    stats->Initialize();
    EXPECT_EQ(stats->levelMoneyModifier, 1.0f);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::error), 1);

    // The main menu's run never reads the table.
    EnterScene(0);
    auto* menu = engine::GameObject::Create("Stats")->AddComponent<RaceStatsManager>();
    log.Clear();
    // In the menu the build index less one would be -1, so the flag makes Initialize skip the
    // table, without an error.
    menu->Initialize(true);
    EXPECT_EQ(menu->levelMoneyModifier, 1.0f);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::error), 0);
}

// What the latest fracture adds to the run measured so far, as its floating note shows it: the
// money with the fractures counted less the money with one fewer, before the rounding to 5.
TEST_F(RaceStatsManagerTest, AFractureIsWorthWhatItAddsToTheRunSoFar) {
    struct Case {
        int fractures;
        float airTime;
        float distance;  // past the barrier at x 40
        float height;    // above the barrier at y 3
        float modifier;
        // Rounded to the nearest whole number, not to fives: 6.56 shows 7 and 3.37 shows 3. The
        // power makes a fracture worth more the better the run already is.
        int money;
    };
    const Case cases[] = {
        {0, 2.0f, 30.0f, 5.0f, 1.0f, 0},   // none counted yet
        {1, 0.0f, 0.0f, 0.0f, 1.0f, 3},    // 150^1.3 / 200 = 3.37
        {1, 0.0f, 0.0f, 0.0f, 2.0f, 7},    // the level's modifier scales it
        {1, 2.0f, 30.0f, 5.0f, 1.0f, 7},   // 650^1.3 / 200 - 500^1.3 / 200 = 6.56
        {3, 0.0f, 100.0f, 0.0f, 1.0f, 9},  // the third on a long flight: 8.52
        {1, 0.0f, -5.0f, -2.0f, 1.0f, 3},  // short of the barrier: measured as 0
    };
    for (const Case& c : cases) {
        manager->levelMoneyModifier = c.modifier;
        manager->currentRaceStats.fracturesCount = c.fractures;
        // Measured returns a record of its own. The barrier's position is added here because the
        // function takes world coordinates and subtracts it again.
        const RaceStats soFar = manager->Measured(c.airTime, 40.0f + c.distance, 3.0f + c.height);
        EXPECT_FLOAT_EQ(soFar.maxDistance, std::max(c.distance, 0.0f));
        EXPECT_EQ(soFar.fracturesCount, c.fractures);
        EXPECT_EQ(manager->FractureMoney(soFar), c.money)
            << c.fractures << " fractures, " << c.distance << " m";
    }
    // Measuring changes nothing in the run's own record.
    EXPECT_EQ(manager->currentRaceStats.maxDistance, 0.0f);
}

TEST_F(RaceStatsManagerTest, WithoutABarrierTheRunIsMeasuredFromTheOriginAndSaysSo) {
    // Without a barrier the measuring point is (0, 0), so x = 12 stays 12, and one error is
    // logged.
    manager->rampBarrier.Reset();
    engine::LogCapture log;
    manager->CalculateStats(0.0f, 12.0f, 2.0f, 0);
    EXPECT_FLOAT_EQ(manager->currentRaceStats.maxDistance, 12.0f);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::error), 1);
}

using EconomyTest = gametest::GameFixture;

TEST_F(EconomyTest, ABalanceIsReadOnceSavedOnEveryWriteAndSurvivesARelaunch) {
    game::Economy* economy = game::Economy::instance();
    EXPECT_EQ(economy->GetGameObject().GetName(), "Economy");
    EXPECT_EQ(economy->money(), 0);  // a fresh install
    // Read once per process: a value that appears in the store later is not seen.
    engine::Preferences::SetInt("money", 70);
    // The balance is held in memory after the first read, so the 70 written behind its back has no
    // effect.
    EXPECT_EQ(economy->money(), 0);

    economy->money(120);
    EXPECT_EQ(economy->GetMoneyFormated(), "120 $");
    EnterScene(3);  // the balance holder survives scene loads
    EXPECT_EQ(game::Economy::instance(), economy);

    data.Relaunch();
    // The write of 120 replaced the 70 in the store and was saved straight away; otherwise it
    // would be lost in the relaunch.
    EXPECT_EQ(engine::Preferences::GetInt("money", 0), 120);
}

// Uses no fixture because it needs two engines, one after the other, over one data folder. The
// folder is declared first, so it outlives both.
TEST(EconomyLaunch, ASecondLaunchStartsFromTheSavedBalance) {
    gametest::TempDataFolder data;
    {
        // The block ends the first engine before the relaunch, so the second cannot take the
        // balance from a living object.
        engine::Engine first;
        game::Economy::instance()->money(455);
    }
    data.Relaunch();
    engine::Engine second;
    EXPECT_EQ(game::Economy::instance()->money(), 455);
    EXPECT_EQ(game::Economy::instance()->GetMoneyFormated(), "455 $");
}

}  // namespace
