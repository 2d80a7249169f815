/*
 * Tries file writes, renames, clean-up and folder locks on real temporary folders with leftovers,
 * links and folders put in the way. Each test makes its own TempFolder, plants the obstacles,
 * makes the call and reads the folder back. A file outside.txt holding "keep me" is the witness in
 * the three file tests: if its text changes, something went through a link. The lock test also
 * uses a LockHolder, a second process that it kills while the lock is held.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"
#include "tests/engine/io/LockHolder.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A failed read becomes a marker text, so it shows up as an ordinary mismatch in the comparisons.
std::string Text(const std::string& path) {
    return Files::Read(path).value_or("<unreadable>");
}

// What a killed save, an older build or a hostile hand can leave where a write goes: none of it
// blocks the write, and nothing is written through a link.
TEST(AtomicWrite, WhatStandsInTheWayNeverBlocksNorIsWrittenThrough) {
    struct Case {
        const char* what;
        std::function<void(const std::string& target, const std::string& outside)> plant;
    };
    const auto temporaries = [](const std::string& target,
                                const std::function<void(const std::string&)>& make) {
        // The fixed name older builds used, and the first names of this process's own.
        make(target + ".tmp");
        // The names carry the process id, so they only stand in the way of writes made by this
        // same process. With eight in a row taken, a write that gave up at the first clash would
        // fail.
        for (int serial = 0; serial < 8; ++serial)
            make(target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial));
    };
    const Case cases[] = {
        {"stale temporaries",
         [&](const std::string& target, const std::string&) {
             temporaries(target,
                         [](const std::string& t) { ASSERT_TRUE(Files::WriteNew(t, "{")); });
         }},
        {"temporaries that are links",
         [&](const std::string& target, const std::string& outside) {
             temporaries(target, [&](const std::string& t) { fs::create_symlink(outside, t); });
         }},
        {"temporaries that are folders",
         [&](const std::string& target, const std::string&) {
             temporaries(target, [](const std::string& t) { fs::create_directory(t); });
         }},
        {"the file is a link",
         [](const std::string& target, const std::string& outside) {
             // Here the target itself is the link; the write has to put a regular file in its
             // place.
             fs::create_symlink(outside, target);
         }},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's obstacles out of the next.
        const TempFolder folder;
        const std::string target = folder.File("prefs.json");
        const std::string outside = folder.File("outside.txt");
        ASSERT_TRUE(Files::WriteNew(outside, "keep me"));
        c.plant(target, outside);

        EXPECT_TRUE(Files::WriteAtomic(target, "saved")) << c.what;
        EXPECT_EQ(Text(target), "saved") << c.what;
        // Reading the target would give "saved" even if the write had gone through the link, so
        // the link itself is looked at.
        EXPECT_FALSE(fs::is_symlink(target)) << c.what;
        EXPECT_EQ(Text(outside), "keep me") << c.what;
        // The second write replaces an existing regular file, whatever the first one left of the
        // obstacles.
        EXPECT_TRUE(Files::WriteAtomic(target, "again")) << c.what;
        EXPECT_EQ(Text(target), "again") << c.what;
    }
}

TEST(AtomicWrite, ANewFileNeverReplacesWhatIsThere) {
    const TempFolder folder;
    const std::string outside = folder.File("outside.txt");
    ASSERT_TRUE(Files::WriteNew(outside, "keep me"));
    EXPECT_FALSE(Files::WriteNew(outside, "other"));
    fs::create_symlink(outside, folder.File("link"));
    EXPECT_FALSE(Files::WriteNew(folder.File("link"), "other"));
    // A dangling link looks free to a check that follows it, and a plain create would make the
    // file "nowhere". The name must count as taken.
    fs::create_symlink(folder.File("nowhere"), folder.File("dangling"));
    EXPECT_FALSE(Files::WriteNew(folder.File("dangling"), "other"));
    EXPECT_FALSE(fs::exists(folder.File("nowhere")));
    EXPECT_EQ(Text(outside), "keep me");

    fs::create_directory(folder.File("dir"));
    EXPECT_FALSE(Files::RenameNew(outside, folder.File("dir")));
    EXPECT_FALSE(Files::RenameNew(folder.File("dir"), outside));
    // The same folder still moves to a free name, so the refusals above left it where it was.
    EXPECT_TRUE(Files::RenameNew(folder.File("dir"), folder.File("moved")));
    EXPECT_TRUE(fs::is_directory(folder.File("moved")));
    EXPECT_EQ(Text(outside), "keep me");
}

TEST(AtomicWrite, StaleTemporariesAreClearedButNeverWhatALinkPointsToNorAFolder) {
    const TempFolder folder;
    const std::string target = folder.File("prefs.json");
    const std::string outside = folder.File("outside.txt");
    ASSERT_TRUE(Files::WriteNew(outside, "keep me"));
    ASSERT_TRUE(Files::WriteNew(target, "saved"));
    // The names carry different process ids, so the clean-up cannot go by the current process
    // alone.
    ASSERT_TRUE(Files::WriteNew(target + ".tmp-1-0", "{"));
    ASSERT_TRUE(Files::WriteNew(target + ".tmp", "{"));
    fs::create_symlink(outside, target + ".tmp-2-0");
    fs::create_directory(target + ".tmp-3-0");

    Files::RemoveStaleTemporaries(target);
    // The link is gone but its target stays, and the folder is left even though its name fits.
    EXPECT_EQ(Files::List(folder.path),
              (std::vector<std::string>{"outside.txt", "prefs.json", "prefs.json.tmp-3-0"}));
    EXPECT_EQ(Text(outside), "keep me");
    EXPECT_EQ(Text(target), "saved");
}

TEST(FolderLock, HoldsOffOtherHoldersUntilReleasedOrTheHolderDies) {
    const TempFolder folder;
    {
        // A wait of zero means a single try; the 50 ms below show that a waiting caller gives up
        // as well.
        const FolderLock first(folder.path, std::chrono::milliseconds(0));
        ASSERT_TRUE(first.Held());
        // Another holder in the same process counts as another: the lock is per opening.
        const FolderLock second(folder.path, std::chrono::milliseconds(50));
        EXPECT_FALSE(second.Held());
    }
    // The unnamed lock lives until the end of the statement, so it is free again for the next
    // line.
    EXPECT_TRUE(FolderLock(folder.path, std::chrono::milliseconds(0)).Held());

    // The child tries once without waiting, so this process must hold no lock at this point.
    testing::LockHolder other(folder.path);
    ASSERT_TRUE(other.Holds());
    EXPECT_FALSE(FolderLock(folder.path, std::chrono::milliseconds(50)).Held());
    // SIGKILL runs no destructor in the child, and Kill waits until it is gone, so the next try
    // cannot come too early.
    other.Kill();
    EXPECT_TRUE(FolderLock(folder.path, std::chrono::milliseconds(0)).Held())
        << "a killed holder leaves no lock behind";

    // Files named like a lock inside the folder are not in the way.
    fs::create_directory(folder.File(".lock"));
    fs::create_symlink("/nowhere", folder.File("prefs.json.lock"));
    EXPECT_TRUE(FolderLock(folder.path, std::chrono::milliseconds(0)).Held());
    EXPECT_FALSE(FolderLock(folder.File("missing"), std::chrono::milliseconds(0)).Held());
}

}  // namespace
}  // namespace engine
