#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& text) {
    fs::remove(path);
    ASSERT_TRUE(Files::WriteNew(path, text));
}

// Runs body in a child process as a player who may not read other users' files: as root (who
// may read everything) the child gives up root for the user "nobody" first. The child's exit
// code: 0, or the number of the first check of body that failed.
int RunAsPlayer(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        Log::SetEcho(false);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// A save file the game cannot read (no permission, a pipe, a device) is not a damaged one: the
// game plays on defaults in memory, says so, and never writes over it.
TEST(PreferencesFile, AFileThatCannotBeReadIsNeverOverwritten) {
    const std::string store = R"({"int": {"money": 900}})";
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::function<bool(const std::string& path)> untouched;
    };
    const Case cases[] = {
        {"no permission to read it",
         [&](const std::string& path) {
             WriteFile(path, store);
             fs::permissions(path, fs::perms::none);
         },
         [&](const std::string& path) {
             fs::permissions(path, fs::perms::owner_read);
             return Files::Read(path) == store;
         }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         [](const std::string& path) { return fs::is_fifo(path); }},
        {"a link to a device",
         [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         [](const std::string& path) {
             return fs::is_symlink(path) && fs::read_symlink(path) == "/dev/zero";
         }},
    };
    for (const Case& c : cases) {
        testing::TempDataFolder folder;
        // Anyone may write in the folder: only the game's own care keeps the file.
        fs::permissions(folder.path, fs::perms::all);
        const std::string path = Preferences::FilePath();
        c.make(path);
        const int failedCheck = RunAsPlayer([&path] {
            LogCapture log;
            Preferences::Reload();
            if (Preferences::GetInt("money", 7) != 7) return 1;
            if (!log.Contains(LogLevel::error,
                              "Preferences file " + path +
                                  " cannot be read; playing on defaults in memory, and no save "
                                  "replaces the file until it can be read")) {
                return 2;
            }
            const int failedBefore = Preferences::FailedSaves();
            Preferences::SetInt("money", 5);
            if (Preferences::Save()) return 3;
            if (!log.Contains(LogLevel::error, "Preferences could not be saved: " + path +
                                                   " cannot be read and is left as it is")) {
                return 4;
            }
            if (Preferences::GetInt("money", 7) != 5) return 5;  // the game goes on in memory
            if (Preferences::FailedSaves() != failedBefore + 1) return 6;
            return 0;
        });
        EXPECT_EQ(failedCheck, 0) << c.what;
        EXPECT_TRUE(c.untouched(path)) << c.what;
        EXPECT_EQ(Files::List(folder.path), std::vector<std::string>{"prefs.json"}) << c.what;
    }
}

// Once the file can be read again, the next save keeps what it holds and adds this run's writes.
TEST(PreferencesFile, AFileThatCanBeReadAgainIsAddedToNotReplaced) {
    testing::TempDataFolder folder;
    const std::string path = Preferences::FilePath();
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    Preferences::Reload();
    Preferences::SetInt("level_progress3", 1);
    EXPECT_FALSE(Preferences::Save());

    fs::remove(path);
    WriteFile(path, R"({"int": {"money": 900}, "float": {"camera-size": 12}})");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("money"), 900);
    EXPECT_EQ(Preferences::GetFloat("camera-size"), 12.0f);
    EXPECT_EQ(Preferences::GetInt("level_progress3"), 1);
}

// Every damaged file is kept under a new number; only the newest few files stay, and a folder
// that was moved aside is never deleted.
TEST(PreferencesFile, DamagedFilesAreKeptUnderNewNumbersUpToABound) {
    testing::TempDataFolder folder;
    const std::string path = Preferences::FilePath();
    fs::create_directory(path + ".corrupt-1");
    WriteFile(path + ".corrupt-x", "not one of ours");
    for (int round = 2; round <= 8; ++round) {
        WriteFile(path, "damaged " + std::to_string(round));
        Preferences::Reload();
        Preferences::SetInt("round", round);
        ASSERT_TRUE(Preferences::Save()) << round;
    }
    const std::vector<std::string> expected = {"prefs.json",           "prefs.json.corrupt-1",
                                               "prefs.json.corrupt-4", "prefs.json.corrupt-5",
                                               "prefs.json.corrupt-6", "prefs.json.corrupt-7",
                                               "prefs.json.corrupt-8", "prefs.json.corrupt-x"};
    EXPECT_EQ(Files::List(folder.path), expected);
    for (int round = 4; round <= 8; ++round) {
        EXPECT_EQ(Files::Read(path + ".corrupt-" + std::to_string(round)),
                  "damaged " + std::to_string(round));
    }
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("round"), 8);
}

// Nothing that stands where a save goes blocks saving for good, and a save never writes through
// a link.
TEST(PreferencesFile, WhatStandsWhereTheSaveGoesNeverBlocksIt) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path, const std::string& outside)> make;
        int money;  // what the launch reads
        std::vector<std::string> leftBeside;
    };
    const Case cases[] = {
        {"the file is a folder",
         [](const std::string& path, const std::string&) {
             fs::create_directory(path);
             WriteFile(path + "/note.txt", "a note");
         },
         0,
         {"prefs.json.corrupt-1", "prefs.json.corrupt-1/note.txt"}},
        {"the file is a link to another store",
         [](const std::string& path, const std::string& outside) {
             fs::create_symlink(outside, path);
         },
         40,
         {}},
        {"the file is a link to nowhere",
         [](const std::string& path, const std::string&) {
             fs::create_symlink("/nowhere/prefs.json", path);
         },
         0,
         {}},
        {"stale temporaries: a file, a link, a folder",
         [](const std::string& path, const std::string& outside) {
             WriteFile(path + ".tmp", "{");
             fs::create_symlink(outside, path + ".tmp-1-0");
             fs::create_directory(path + ".tmp-" + std::to_string(::getpid()) + "-0");
         },
         0,
         {"prefs.json.tmp-" + std::to_string(::getpid()) + "-0"}},
    };
    for (const Case& c : cases) {
        testing::TempDataFolder folder;
        const testing::TempFolder elsewhere;
        const std::string path = Preferences::FilePath();
        const std::string outside = elsewhere.File("prefs.json");
        WriteFile(outside, R"({"int": {"money": 40}})");
        c.make(path, outside);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("money"), c.money) << c.what;
        Preferences::SetInt("money", c.money + 1);
        EXPECT_TRUE(Preferences::Save()) << c.what;
        EXPECT_TRUE(Preferences::Save()) << c.what;

        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.what;
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("money"), c.money + 1) << c.what;
        EXPECT_EQ(Files::Read(outside), R"({"int": {"money": 40}})") << c.what;
        // What else is left in the folder, folders with their files.
        std::vector<std::string> beside;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path))
            beside.push_back(fs::relative(entry.path(), folder.path).string());
        std::sort(beside.begin(), beside.end());
        std::vector<std::string> expected = {"prefs.json"};
        expected.insert(expected.end(), c.leftBeside.begin(), c.leftBeside.end());
        EXPECT_EQ(beside, expected) << c.what;
    }
}

}  // namespace
}  // namespace engine
