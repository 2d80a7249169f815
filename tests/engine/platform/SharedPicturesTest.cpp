// Where the game's clips go on a desktop: the XDG pictures folder named in the user-dirs file,
// ~/Pictures when it names none, with the game's own folder inside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/io/Files.h"
#include "engine/platform/SharedPictures.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name)) before = old, had = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (had) {
            ::setenv(name, before.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    const char* name;
    std::string before;
    bool had = false;
};

TEST(SharedPictures, ThePicturesFolderComesFromTheUserDirsFileOrHome) {
    engine::testing::TempFolder config;
    const ScopedEnvironment home("HOME", "/home/player");
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path);
    const struct {
        const char* file;  // the user-dirs file; null: none
        const char* folder;
    } cases[] = {
        {nullptr, "/home/player/Pictures/wreckway"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/player/Bilder/wreckway"},
        {"# a comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"/data/pics\"\n",
         "/data/pics/wreckway"},
        {"XDG_PICTURES_DIR=\"pics\"\n", "/home/player/Pictures/wreckway"},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", "/home/player/Pictures/wreckway"},
    };
    for (const auto& c : cases) {
        engine::Files::Remove(config.File("user-dirs.dirs"));
        if (c.file != nullptr) engine::Files::WriteAtomic(config.File("user-dirs.dirs"), c.file);
        EXPECT_EQ(engine::PicturesFolder(), c.folder) << (c.file ? c.file : "no file");
    }
}

TEST(SharedPictures, TheDesktopShareLeavesTheFileAndAPhoneShareTakesIt) {
    engine::testing::TempFolder folder;
    engine::Files::WriteAtomic(folder.File("clip.mp4"), "x");
    EXPECT_TRUE(engine::ShareFile(folder.File("clip.mp4"), "video/mp4"));
    EXPECT_FALSE(engine::ShareFile(folder.File("none.mp4"), "video/mp4"));
    std::string shared;
    engine::SetFileSharer([&](const std::string& path, const std::string& type) {
        shared = path + " " + type;
        return true;
    });
    EXPECT_TRUE(engine::ShareFile("/x/clip.mp4", "video/mp4"));
    EXPECT_EQ(shared, "/x/clip.mp4 video/mp4");
    engine::SetFileSharer(nullptr);
}

}  // namespace
