#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Files.h"
#include "tests/engine/platform/TempFolder.h"

using engine::Files;

namespace {

// Every kind of path a read may be pointed at, on the real file system. None may block, run
// without end or allocate what a file claims to hold.
TEST(Files, ReadsOnlyRegularFilesOfABoundedSize) {
    const engine::testing::TempFolder folder;
    std::ofstream(folder.File("small.json")) << R"({"objects": []})";
    std::filesystem::create_directory(folder.File("Folder.json"));
    ASSERT_EQ(::mkfifo(folder.File("pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.File("zero.json"));
    // A sparse file that claims 5 GiB and takes no room on the disk.
    const int fd = ::open(folder.File("huge.json").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, std::int64_t{5} << 30), 0);
    ::close(fd);

    struct Case {
        std::string path;
        std::string fault;  // empty: read
    };
    const Case cases[] = {
        {folder.File("small.json"), ""},
        {folder.File("missing.json"), "missing file"},
        {folder.File("small.json/inside"), "missing file"},
        {folder.File("Folder.json"), "is a folder, not a file"},
        {folder.File("pipe.json"), "is not a regular file (a device, pipe or socket)"},
        {folder.File("zero.json"), "is not a regular file (a device, pipe or socket)"},
        {"/dev/null", "is not a regular file (a device, pipe or socket)"},
        {folder.File("huge.json"), "is larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        std::string fault;
        const auto data = Files::Read(c.path, fault);
        EXPECT_EQ(data.has_value(), c.fault.empty()) << c.path;
        EXPECT_EQ(fault, c.fault) << c.path;
    }
    EXPECT_EQ(Files::Read(folder.File("small.json")), R"({"objects": []})");
}

TEST(Files, ALimitRefusesTheFirstByteOverIt) {
    const engine::testing::TempFolder folder;
    std::ofstream(folder.File("ten")) << "0123456789";
    std::string fault;
    EXPECT_EQ(Files::Read(folder.File("ten"), fault, 10), "0123456789");
    EXPECT_FALSE(Files::Read(folder.File("ten"), fault, 9));
    EXPECT_EQ(fault, "is larger than 9 bytes");
}

}  // namespace
