/*
 * Checks how the data folder is chosen and how preferences travel between memory and prefs.json.
 * Set calls change memory, Save writes the file, and Reload drops what is in memory and reads the
 * file again, so a Save followed by a Reload shows what was really stored. This state belongs to
 * the whole process, which is why the Preferences tests work in a temporary data folder. The later
 * tests damage the file, block its folder or kill a process in the middle of saving.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <limits>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Writes straight to the path, without going through Preferences, to plant a file as a test needs
// it. Binary mode keeps odd bytes as they are, and the stream closes at the end of the statement,
// so the file is complete on return.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(DataFolder, SetterThenEnvironmentThenXdgThenHome) {
    const char* savedHome = std::getenv("HOME");
    // Copied because the pointer from getenv may no longer hold the old value once HOME is set
    // below.
    const std::string home = savedHome ? savedHome : "";
    ::unsetenv("WRECKWAY_DATA_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/rider", 1);
    // From here each source outranks the ones set before it, which stay set, so a changed result
    // shows which one wins.
    EXPECT_EQ(DataFolder::Path(), "/home/rider/.local/share/wreckway");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is passed over and HOME still decides.
    EXPECT_EQ(DataFolder::Path(), "/home/rider/.local/share/wreckway");
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(DataFolder::Path(), "/xdg/wreckway");
    ::setenv("WRECKWAY_DATA_DIR", "/env/dir", 1);
    // Taken as the folder itself, while the XDG path had wreckway added to it.
    EXPECT_EQ(DataFolder::Path(), "/env/dir");
    DataFolder::Set("/flag/dir");
    EXPECT_EQ(DataFolder::Path(), "/flag/dir");
    EXPECT_EQ(Preferences::FilePath(), "/flag/dir/prefs.json");
    DataFolder::Set("");
    ::unsetenv("WRECKWAY_DATA_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);
}

TEST(Preferences, DefaultsThenValuesThatSurviveAReread) {
    testing::TempDataFolder folder;
    EXPECT_EQ(Preferences::GetInt("money", 0), 0);
    EXPECT_EQ(Preferences::GetInt("sound-on", 1), 1);
    EXPECT_EQ(Preferences::GetFloat("camera-size", 15.0f), 15.0f);

    Preferences::SetInt("money", 1250);
    Preferences::SetFloat("ramp-height", 0.1f);
    Preferences::SetInt("use-nitro2", 1);
    // A write that is not saved stays in memory only.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("money", 0), 0);

    // Reload dropped the first writes, so they are made again.
    Preferences::SetInt("money", 1250);
    Preferences::SetFloat("ramp-height", 0.1f);
    Preferences::SetInt("use-nitro2", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("money", 0), 1250);
    // The default differs from the stored value, so a lost key could not pass.
    EXPECT_EQ(Preferences::GetFloat("ramp-height", 0.5f), 0.1f);
    // A key must match in full: use-nitro2 is stored, use-nitro is not.
    EXPECT_EQ(Preferences::GetInt("use-nitro", 0), 0);
    // Wrong type reads the default.
    EXPECT_EQ(Preferences::GetFloat("money", -1.0f), -1.0f);

    // The format other builds read: two sections, floats in their short form.
    const auto text = Files::Read(folder.path + "/prefs.json");
    ASSERT_TRUE(text);
    const Json doc = Json::parse(*text);
    // Comparing parsed documents leaves key order and spacing free, but no extra key may appear.
    EXPECT_EQ(doc, Json::parse(R"({"int": {"money": 1250, "use-nitro2": 1},
                                   "float": {"ramp-height": 0.1}})"));
    // Widened to a double, 0.1f would be written as 0.10000000149011612, which contains 0.100000.
    // The short form still reads back as the same float.
    EXPECT_NE(text->find("0.1"), std::string::npos);
    EXPECT_EQ(text->find("0.100000"), std::string::npos);

    // A key holds one value: written as a float it is no longer an integer.
    Preferences::SetFloat("money", 2.5f);
    // 7 is the default here: the integer 1250 is gone, not converted.
    EXPECT_EQ(Preferences::GetInt("money", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("money", 0), 2.5f);
}

TEST(Preferences, EveryFiniteFloatSurvivesASaveAndAReread) {
    testing::TempDataFolder folder;
    using limits = std::numeric_limits<float>;
    // The ends of the range are where short text loses a value most easily: the largest floats,
    // the smallest normal one and the smallest of all.
    const float values[] = {limits::max(), -limits::max(), limits::min(), limits::denorm_min(),
                            0.1f,          1e30f,          -3.5f};
    for (size_t i = 0; i < std::size(values); ++i)
        Preferences::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    for (size_t i = 0; i < std::size(values); ++i) {
        // Compared exactly, not nearly. The default 0 is not among the values, so a missing key
        // fails as well.
        EXPECT_EQ(Preferences::GetFloat("f" + std::to_string(i), 0.0f), values[i]) << values[i];
    }
}

TEST(Preferences, StoreWrittenByAnotherBuildIsRead) {
    testing::TempDataFolder folder;
    WriteFile(folder.path + "/prefs.json",
              R"({"int": {"money": 99, "level_progress3": 1}, "float": {"camera-size": 12}})");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("money", 0), 99);
    EXPECT_EQ(Preferences::GetInt("level_progress3", 0), 1);
    // The file holds 12 without a decimal point, and it still counts as a float.
    EXPECT_EQ(Preferences::GetFloat("camera-size", 15), 12.0f);
}

TEST(Preferences, DamagedFilesAreLoggedAndKeptAsideBeforeTheyAreRewritten) {
    struct Case {
        const char* text;
        // True when nothing in the file can be used, false when single values are bad and the rest
        // must be kept.
        bool wholeFileBad;
    };
    // The first four are cut short, not an object, empty and not JSON. The others hold values that
    // do not fit their section: text, a fraction, integers too large for an int, and 1e308, which
    // fits a double but not a float. The last integer is 2^64 - 1, which would turn into -1 if it
    // were simply cut to size.
    for (const Case& c : {Case{"{\"int\": {\"money\": 5", true}, Case{"[1, 2]", true},
                          Case{"", true}, Case{"\x01\xff\xfe garbage", true},
                          Case{R"({"int": {"money": "lots", "keep": 3}, "float": [1]})", false},
                          Case{R"({"int": {"money": 1.5, "big": 99999999999, "keep": 3}})", false},
                          Case{R"({"int": {"money": 18446744073709551615, "keep": 3},
                  "float": {"huge": 1e308, "ok": 0.5}})",
                               false}}) {
        // A new folder for each case, so the kept file gets number 1 every time.
        testing::TempDataFolder folder;
        const std::string path = folder.path + "/prefs.json";
        WriteFile(path, c.text);
        LogCapture log;
        Preferences::Reload();
        // 42 stands in none of the files, so it can only be the default.
        EXPECT_EQ(Preferences::GetInt("money", 42), 42) << c.text;
        if (c.wholeFileBad) {
            EXPECT_TRUE(log.Contains(LogLevel::error,
                                     "Preferences file " + path +
                                         " is damaged; starting with empty preferences (the file "
                                         "is kept aside at the next save)"))
                << c.text;
        } else {
            // One bad value costs only itself.
            EXPECT_EQ(Preferences::GetInt("keep", 0), 3);
            EXPECT_GE(log.CountLevel(LogLevel::warning), 1);
        }
        Preferences::SetInt("money", 1);
        ASSERT_TRUE(Preferences::Save());
        // The original is kept byte for byte before the save rewrites it.
        EXPECT_TRUE(log.Contains(LogLevel::warning, "Preferences file " + path + " was kept as " +
                                                        path + ".corrupt-1 before being rewritten"))
            << c.text;
        EXPECT_EQ(Files::Read(path + ".corrupt-1"), std::string(c.text));
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("money", 0), 1);
        // The good value must also outlive the rewrite, not just the first read.
        EXPECT_EQ(Preferences::GetInt("keep", 0), c.wholeFileBad ? 0 : 3);
        // A clean file is not kept again.
        ASSERT_TRUE(Preferences::Save());
        EXPECT_FALSE(Files::Exists(path + ".corrupt-2")) << c.text;
    }
}

TEST(Preferences, FailedSavesAreReportedAndKeepTheValues) {
    testing::TempDataFolder folder;
    // The data folder's place is taken by a file: nothing can be written there.
    const std::string blocked = folder.path + "/blocked";
    WriteFile(blocked, "x");
    // A path through a regular file cannot be created even by root, whom missing permissions would
    // not stop.
    DataFolder::Set(blocked + "/inner");
    LogCapture log;
    Preferences::SetInt("money", 5);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log.Contains(LogLevel::error,
                             "Preferences could not be saved to " + blocked + "/inner/prefs.json"));
    EXPECT_EQ(Preferences::GetInt("money", 0), 5);

    // JSON has no way to write NaN. The value is turned away with one warning, and the key stays
    // unset.
    Preferences::SetFloat("ramp-height", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Preferences::GetFloat("ramp-height", 0.5f), 0.5f);
    EXPECT_EQ(log.CountLevel(LogLevel::warning), 1);
    // Points back at the temporary folder that this test moved away from.
    DataFolder::Set(folder.path);
}

// A save interrupted at any moment (the process killed outright) leaves a whole store behind:
// the values of the last save that finished, or of the one being written, never a mixture and
// never nothing.
TEST(Preferences, SurvivesAProcessKilledWhileSaving) {
    testing::TempDataFolder folder;
    Preferences::Reload();
    Preferences::SetInt("counter", 0);
    // The same number goes under both an integer and a float key, so two saves mixed together
    // would show as a difference.
    Preferences::SetFloat("counter-float", 0.0f);
    ASSERT_TRUE(Preferences::Save());

    int lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Many keys, so each save takes a while and kills land inside it.
            Log::SetEcho(false);
            // Has no end of its own: the child saves until it is killed. It starts above the last
            // number seen, so the counter grows from round to round.
            for (int i = lastSeen + 1;; ++i) {
                Preferences::SetInt("counter", i);
                for (int k = 0; k < 200; ++k)
                    Preferences::SetInt("filler" + std::to_string(k), i);
                Preferences::SetFloat("counter-float", static_cast<float>(i));
                Preferences::Save();
            }
        }
        // From 15 ms in the first round to 15 + 7 * 11 = 92 ms in the last, so the kills fall at
        // different points of a save.
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child ended by a signal and did not exit by itself. Having waited for it, nothing
        // writes to the file during the read below.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        Preferences::Reload();
        // A store cut short would be logged as damaged.
        EXPECT_EQ(log.CountLevel(LogLevel::error), 0) << "round " << round;
        const int counter = Preferences::GetInt("counter", -1);
        // Equal is allowed: the child may die before its first save is finished.
        ASSERT_GE(counter, lastSeen) << "round " << round;
        EXPECT_EQ(Preferences::GetFloat("counter-float", -1.0f), static_cast<float>(counter));
        // The store saved before the loop has counter 0 and no fillers. In later ones filler199 is
        // the last filler set, so it must carry the same number.
        if (counter > 0) {
            EXPECT_EQ(Preferences::GetInt("filler199", -1), counter);
        }
        lastSeen = counter;
    }
    // Without this, the test would also pass if every kill came before the first save was done.
    EXPECT_GT(lastSeen, 0) << "the child never finished a save";
}

}  // namespace
}  // namespace engine
