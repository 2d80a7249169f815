/*
 * Checks that the balance stays between 0 and the top of a 32-bit integer, and that the saved
 * value survives damage in the file and several processes writing at once. The tests that reach
 * the file make a TempDataFolder before the Engine, so that the preferences land in a folder of
 * their own. They then pay and charge through the one Economy instance and call Relaunch() before
 * reading back, so the final numbers stand for what a new start of the game finds.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Preferences.h"
#include "game/GameTestKit.h"
#include "game/services/Economy.h"
#include "game/services/PrefKeys.h"

using engine::Preferences;
using game::Economy;

namespace {

constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// Money sums never overflow: they stop at 0 and at the top of the saved integer.
TEST(Economy, PaymentsAndChargesAreCheckedSumsThatStopAtBothEnds) {
    struct Case {
        std::int64_t balance;
        std::int64_t amount;
        std::int64_t after;
    };
    // The order matters at the end: the check after the relaunch expects top - 1, which is what
    // the last row leaves behind.
    const Case cases[] = {
        {0, 120, 120},       {500, -200, 300}, {100, -150, 0},     {top, 1, top},
        {top - 5, 100, top}, {top, top, top},  {0, int64Max, top}, {100, int64Min, 0},
        {top, int64Min, 0},  {5, -5, 0},       {0, 0, 0},          {top, -1, top - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Economy::CheckedSum(c.balance, c.amount), c.after)
            << c.balance << " + " << c.amount;
    }

    gametest::TempDataFolder data;
    engine::Engine engine;
    for (const Case& c : cases) {
        // The cast loses nothing, since the balances in the table lie between 0 and top; amounts
        // stay 64 bits wide.
        Economy::instance()->money(static_cast<std::int32_t>(c.balance));
        Economy::instance()->AddMoney(c.amount);
        EXPECT_EQ(Economy::instance()->money(), c.after) << c.balance << " + " << c.amount;
        EXPECT_EQ(Preferences::GetInt(game::PrefKeys::money), c.after);
    }
    data.Relaunch();
    EXPECT_EQ(Preferences::GetInt(game::PrefKeys::money), top - 1) << "the last case was saved";
}

// A negative balance in the file is damage: it counts as 0, and the file is kept aside before
// the next payment rewrites it.
TEST(Economy, ANegativeSavedBalanceIsDamageNotDebt) {
    gametest::TempDataFolder data;
    const std::string path = Preferences::FilePath();
    // The level entry is valid, so the test can show that one bad value does not take the others
    // with it.
    const std::string text = R"({"int": {"money": -40, "level_progress3": 1}})";
    ASSERT_TRUE(engine::Files::WriteNew(path, text));
    data.Relaunch();
    engine::Engine engine;
    // Capturing starts before the first money() call, because that read is what logs the warning.
    engine::LogCapture log;
    EXPECT_EQ(Economy::instance()->money(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::warning,
                             "Preferences file " + path +
                                 ": \"money\" is a negative balance (-40) and counts as 0; the "
                                 "file is kept aside at the next save"));
    // The sum starts from 0, not from the damaged value: 0 + 25 = 25, where -40 + 25 would have
    // stopped at 0.
    Economy::instance()->AddMoney(25);
    EXPECT_EQ(Economy::instance()->money(), 25);
    EXPECT_EQ(engine::Files::Read(path + ".corrupt-1"), text);
    data.Relaunch();
    EXPECT_EQ(Preferences::GetInt(game::PrefKeys::money), 25);
    EXPECT_EQ(Preferences::GetInt(game::PrefKeys::LevelProgressKey(3)), 1);
}

// A purchase is: read the balance, charge, save. Game processes on one data folder, each paying
// runs and buying levels of its own, end with every payment, charge and level in the file.
TEST(Economy, GamesOnOneDataFolderKeepEveryPaymentAndPurchase) {
    gametest::TempDataFolder data;
    {
        // The inner scope ends the engine before the forks, so no child inherits a running one.
        engine::Engine engine;
        Economy::instance()->money(1000);
    }
    constexpr int processes = 4;
    constexpr int levels = 5;  // bought by each process, 50 each, between runs paying 100
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so neither the parent's destructors nor the remaining
        // tests run in it. Its exit code is its report, as a failed expectation in a child would
        // not reach the parent's results.
        if (child == 0) {
            engine::Log::SetEcho(false);
            data.Relaunch();
            engine::Engine engine;
            // The count is compared with its starting value, so failures from before this point
            // are not blamed on the child.
            const int failedBefore = Preferences::FailedSaves();
            Economy* economy = Economy::instance();
            for (int level = 0; level < levels; ++level) {
                economy->AddMoney(100);
                if (economy->money() >= 50) {
                    economy->AddMoney(-50);
                    // Gives every process its own five levels: process 2 at level 3 writes key 2 *
                    // 5 + 3 = 13, and together they fill 0 to 19.
                    Preferences::SetInt(game::PrefKeys::LevelProgressKey(p * levels + level), 1);
                    Preferences::Save();
                }
            }
            ::_exit(Preferences::FailedSaves() == failedBefore ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    data.Relaunch();
    // 1000 + 4 * 5 * 50 = 2000; a payment lost between two processes would leave less, a lost
    // charge more.
    EXPECT_EQ(Preferences::GetInt(game::PrefKeys::money), 1000 + processes * levels * (100 - 50));
    for (int level = 0; level < processes * levels; ++level)
        EXPECT_EQ(Preferences::GetInt(game::PrefKeys::LevelProgressKey(level)), 1) << level;
}

}  // namespace
