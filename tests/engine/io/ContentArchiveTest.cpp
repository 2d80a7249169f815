// The release's content archive: what it packs reads back through the file layer as the folder
// did, and a damaged archive is refused whole, naming itself and the entry.
#include "engine/io/ContentArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

// Built anew for each test from two files of content and one dot file, which Pack leaves out.
class ContentArchiveTest : public ::testing::Test {
protected:
    ContentArchiveTest() {
        std::filesystem::create_directories(folder.File("sub"));
        Files::WriteAtomic(folder.File("a.txt"), "hello");
        Files::WriteAtomic(folder.File("sub/b.txt"), "world");
        Files::WriteAtomic(folder.File(".editor-leftover"), "not content");
        std::string fault;
        // A failed pack leaves packed empty and its fault unread; the tests then stop at their
        // first ASSERT.
        packed = ContentArchive::Pack(folder.path, fault).value_or("");
    }
    testing::TempFolder folder;
    std::string packed;
};

TEST_F(ContentArchiveTest, ItsFilesReadThroughTheFileLayerAsTheFolderDid) {
    std::string fault;
    auto archive = ContentArchive::FromBytes(packed, "content.pak", fault);
    ASSERT_NE(archive, nullptr) << fault;
    EXPECT_EQ(archive->Names(), (std::vector<std::string>{"a.txt", "sub/b.txt"}));

    // No file is written at this path in this test, so the answers below it come from the mount.
    const std::string root = folder.File("content.pak");
    Files::Mount(root, archive);
    EXPECT_EQ(Files::Read(root + "/a.txt").value_or(""), "hello");
    EXPECT_EQ(Files::Read(root + "/sub//./b.txt").value_or(""), "world");
    EXPECT_TRUE(Files::Exists(root + "/sub/b.txt"));
    EXPECT_FALSE(Files::Exists(root + "/sub"));
    // The archive lists files only; the folder exists because an entry's name runs through it.
    EXPECT_TRUE(Files::IsFolder(root + "/sub"));
    EXPECT_EQ(Files::List(root), (std::vector<std::string>{"a.txt", "sub"}));
    EXPECT_EQ(Files::List(root + "/sub"), (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(Files::ListTree(root), (std::vector<std::string>{"a.txt", "sub/b.txt"}));
    // The same calls on the folder itself give the same answers.
    EXPECT_EQ(Files::ListTree(folder.path),
              (std::vector<std::string>{".editor-leftover", "a.txt", "sub/b.txt"}));
    // Equal because sub holds no dot file; the two roots differ by .editor-leftover.
    EXPECT_EQ(Files::List(folder.File("sub")), Files::List(root + "/sub"));

    Files::Read(root + "/sub", fault);
    EXPECT_EQ(fault, "is a folder, not a file");
    Files::Read(root + "/missing.txt", fault);
    EXPECT_EQ(fault, "missing file");
    // The temp folder above the mount does hold an a.txt, but a path may not climb out of the
    // archive to reach it.
    EXPECT_FALSE(Files::Read(root + "/../a.txt").has_value());
    // The last argument limits the size: "hello" has 5 bytes, one too many.
    Files::Read(root + "/a.txt", fault, 4);
    EXPECT_EQ(fault, "is larger than 4 bytes");

    // A null archive takes the mount away again.
    Files::Mount(root, nullptr);
    EXPECT_FALSE(Files::Exists(root + "/a.txt"));
}

TEST_F(ContentArchiveTest, ADamagedArchiveNamesItselfAndTheEntry) {
    // The entry count sits right behind the signature; the last case overwrites those four bytes.
    const size_t index = ContentArchive::signature.size();
    const size_t secondName = packed.find("sub/b.txt");
    // Searched from the back because the contents follow the index.
    const size_t secondData = packed.rfind("world");
    ASSERT_NE(secondName, std::string::npos);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* fault;
    };
    // Each replacement name has nine characters like "sub/b.txt", so lengths and positions still
    // fit and the name itself is what gets refused. "a.txt/b.x" would make a folder of the first
    // entry, a.txt. The changed byte turns "world" into "wXrld", which keeps its size, so only the
    // checksum can tell. With the huge count, both real entries still read and the third runs out
    // of bytes.
    const std::vector<Case> cases = {
        {"another file", [](std::string& s) { s = "PK\x03\x04 a zip"; },
         "is not a content archive (its signature is wrong)"},
        {"cut inside the index", [&](std::string& s) { s.resize(secondName + 3); },
         "its index is cut short at entry 2"},
        {"cut inside the data", [&](std::string& s) { s.resize(secondData + 2); },
         "entry \"sub/b.txt\" lies past the archive's end (damaged or cut short)"},
        {"a changed byte", [&](std::string& s) { s[secondData + 1] = 'X'; },
         "entry \"sub/b.txt\" fails its checksum (damaged)"},
        {"a name that climbs out", [&](std::string& s) { s.replace(secondName, 9, "../bb.txt"); },
         "entry 2 has a name that is not a plain relative path"},
        {"a name from the root", [&](std::string& s) { s.replace(secondName, 9, "/sub/btxt"); },
         "entry 2 has a name that is not a plain relative path"},
        {"a file that is a folder too",
         [&](std::string& s) { s.replace(secondName, 9, "a.txt/b.x"); },
         "entry \"a.txt\" is both a file and a folder"},
        {"an entry count past its size",
         [&](std::string& s) { s.replace(index, 4, std::string("\xff\xff\xff\x7f", 4)); },
         "its index is cut short at entry 3"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one damage does not add to the next.
        std::string bytes = packed;
        c.damage(bytes);
        std::string fault;
        EXPECT_EQ(ContentArchive::FromBytes(bytes, "content.pak", fault), nullptr) << c.what;
        EXPECT_EQ(fault, std::string("content archive content.pak: ") + c.fault) << c.what;
    }

    // Read from a file, the archive is named by its path.
    Files::WriteAtomic(folder.File("content.pak"), packed.substr(0, 20));
    std::string fault;
    // The 20 bytes kept get past the signature and the count but end within the first entry.
    EXPECT_EQ(ContentArchive::Open(folder.File("content.pak"), fault), nullptr);
    EXPECT_EQ(fault, "content archive " + folder.File("content.pak") +
                         ": its index is cut short at entry 1");
}

}  // namespace
}  // namespace engine
