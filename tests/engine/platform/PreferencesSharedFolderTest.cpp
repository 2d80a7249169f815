#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TempFolder.h"
#include "tests/engine/io/LockHolder.h"

namespace engine {
namespace {

// A balance as a game keeps it: the amount is added to what the file holds when it is saved.
void Pay(int amount) {
    Preferences::Update(
        [amount] { Preferences::SetInt("money", Preferences::GetInt("money") + amount); });
}

// Processes playing on one data folder at once, each paying into one balance and buying items
// of its own: when they are done, the file holds every payment and every item.
TEST(PreferencesSharedFolder, ProcessesOnOneFolderKeepEveryPaymentAndPurchase) {
    testing::TempDataFolder folder;
    Preferences::Reload();
    Preferences::SetInt("money", 1000);
    ASSERT_TRUE(Preferences::Save());

    constexpr int processes = 4;
    constexpr int rounds = 30;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetEcho(false);
            Preferences::Reload();  // each process read the balance at its start
            const int failedBefore = Preferences::FailedSaves();
            int failed = 0;
            for (int round = 0; round < rounds; ++round) {
                Pay(7);
                Preferences::SetInt("item" + std::to_string(p) + "-" + std::to_string(round), 1);
                failed += Preferences::Save() ? 0 : 1;
            }
            ::_exit(failed == 0 && Preferences::FailedSaves() == failedBefore ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("money"), 1000 + processes * rounds * 7);
    int items = 0;
    for (int p = 0; p < processes; ++p) {
        for (int round = 0; round < rounds; ++round)
            items += Preferences::GetInt("item" + std::to_string(p) + "-" + std::to_string(round));
    }
    EXPECT_EQ(items, processes * rounds);
    EXPECT_EQ(Files::List(folder.path), std::vector<std::string>{"prefs.json"});
}

// A process that never lets go of the folder costs a save a bounded wait and a clear message;
// what was paid meanwhile lands, once, with the next save, on top of what the file then holds.
TEST(PreferencesSharedFolder, ASaveHeldOffTooLongSaysSoAndTheNextOneLandsEverything) {
    testing::TempDataFolder folder;
    Preferences::Reload();
    testing::LockHolder other(folder.path);
    ASSERT_TRUE(other.Holds());

    LogCapture log;
    Pay(10);
    EXPECT_TRUE(log.Contains(LogLevel::error,
                             "Preferences could not be saved to " + Preferences::FilePath() +
                                 ": another process has held its folder for 5 s; the values stay "
                                 "in memory"));
    EXPECT_EQ(Preferences::GetInt("money"), 10);
    Preferences::SetInt("level_progress2", 1);

    // The holder dies; in the meantime yet another process had saved a balance of its own.
    other.Kill();
    ASSERT_TRUE(Files::WriteAtomic(Preferences::FilePath(), R"({"int": {"money": 100}})"));
    Pay(5);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("money"), 115);
    EXPECT_EQ(Preferences::GetInt("level_progress2"), 1);
}

}  // namespace
}  // namespace engine
