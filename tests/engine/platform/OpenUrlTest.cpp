#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

// The real launch path, with a stand-in for the desktop's xdg-open (this machine has no desktop)
// that writes down the arguments it was given.
TEST(OpenUrl, StartsTheOpenerWithTheAddressAsItsOnlyArgument) {
    SetUrlOpener(nullptr);  // the real launch path, which every other test is kept from
    testing::TempDataFolder dir;
    const std::string out = dir.path + "/args.txt";
    {
        std::ofstream script(dir.path + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out << ".part'\nmv '" << out
               << ".part' '" << out << "'\n";
    }
    std::filesystem::permissions(dir.path + "/xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.path + ":" + savedPath).c_str(), 1);

    // Shell syntax in an address stays text: nothing runs it.
    const std::string url = "https://example.com/a b?x=$(touch " + dir.path + "/pwned)&y=`id`;z";
    EXPECT_TRUE(OpenUrl(url));
    for (int i = 0; i < 500 && !Files::Exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    const auto args = Files::Read(out);
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, "1\n" + url + "\n");
    EXPECT_FALSE(Files::Exists(dir.path + "/pwned"));
}

TEST(OpenUrl, RefusesWhatCouldBeReadAsAnOptionOrHoldsControlCharacters) {
    int opened = 0;
    SetUrlOpener([&](const std::string&) { return ++opened, true; });
    LogCapture log;
    EXPECT_FALSE(OpenUrl("--help"));
    EXPECT_FALSE(OpenUrl(""));
    EXPECT_FALSE(OpenUrl("https://example.com/\nrm"));
    EXPECT_EQ(opened, 0);
    // One error for each refused address.
    EXPECT_EQ(log.CountLevel(LogLevel::error), 3);
    EXPECT_TRUE(OpenUrl("https://example.com"));
    EXPECT_EQ(opened, 1);
    SetUrlOpener(nullptr);
}

}  // namespace
}  // namespace engine
