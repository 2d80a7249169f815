#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/ContentArchive.h"
#include "engine/io/Files.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

// `wreckway --check-content` on content broken in one way per file: it names every fault, in
// the build list's order and then by file, sounds and images that do not decode among them, and
// fails. A pipe named like a scene does not hold it up.
TEST(CheckContent, NamesEveryFaultItsLoadingLogs) {
    const engine::testing::TempFolder content;
    const std::filesystem::path dir = content.path;
    for (const char* sub : {"Scenes/Two.json", "Sounds", "Sprites", "Templates"})
        std::filesystem::create_directories(dir / sub);
    auto write = [&](const char* path, const char* text) { std::ofstream(dir / path) << text; };
    write("Scenes/build.json", R"({"scenes": ["One", "Two", "Pipe"]})");
    write(
        "Scenes/One.json",
        R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [0, 1, 1]}]}]})");
    ASSERT_EQ(::mkfifo((dir / "Scenes/Pipe.json").c_str(), 0600), 0);
    write("Sounds/Hit.wav", "RIFF but no sound");
    write("Sprites/Logo.png", "no picture either");
    write(
        "Templates/Loop.json",
        R"({"object": {"name": "Loop", "children": [{"name": "again", "template": "Templates/Loop"}]}})");

    const scenetest::RunResult result = scenetest::RunWreckway("--check-content", content.path);
    EXPECT_EQ(result.exitCode, 1);
    std::vector<std::string> lines;
    std::istringstream output(result.output);
    for (std::string line; std::getline(output, line);)
        lines.push_back(line);
    // The loaders' own words about the sound and the picture come from the decoding libraries.
    const std::vector<std::string> starts = {
        "content fault: Scenes/One.json: A: BoxCollider.size: every axis must be a positive "
        "finite number; [0,1,1] was refused",
        "content fault: Scenes/Two.json: is a folder, not a file",
        "content fault: Scenes/Pipe.json: is not a regular file (a device, pipe or socket)",
        "content fault: Sounds/Hit.wav: Hit: not a sound file",
        "content fault: Sprites/Logo.png: Texture \"" + content.path +
            "/Sprites/Logo.png\" couldn't be decoded",
        "content fault: Templates/Loop.json: Loop/again: template: template cycle: Templates/Loop "
        "-> Templates/Loop",
    };
    ASSERT_EQ(lines.size(), starts.size()) << result.output;
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(starts[i])) << lines[i];
}

// The release reads its content from the packed archive: all of it loads as from the folder, and
// a level plays the same run from either.
TEST(CheckContent, ThePackedArchiveHoldsTheSameGame) {
    const engine::testing::TempFolder release;
    std::string fault;
    const auto packed = engine::ContentArchive::Pack(WRECKWAY_CONTENT_DIR, fault);
    ASSERT_TRUE(packed) << fault;
    const std::string archive = release.File("content.pak");
    ASSERT_TRUE(engine::Files::WriteAtomic(archive, *packed));

    const scenetest::RunResult checked = scenetest::RunWreckway("--check-content", archive);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_EQ(checked.output, "content ok\n");

    const std::string run = "--headless --scene 1 --autoplay --seed 3 --data-dir ";
    const engine::testing::TempFolder loose;
    const engine::testing::TempFolder fromArchive;
    const scenetest::RunResult folderRun =
        scenetest::RunWreckway(run + loose.path, WRECKWAY_CONTENT_DIR);
    const scenetest::RunResult archiveRun = scenetest::RunWreckway(run + fromArchive.path, archive);
    EXPECT_EQ(archiveRun.exitCode, 0) << archiveRun.output;
    const nlohmann::json summary = scenetest::LastLine(archiveRun.output);
    ASSERT_TRUE(summary.is_object()) << archiveRun.output;
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_EQ(summary, scenetest::LastLine(folderRun.output));
}

}  // namespace
