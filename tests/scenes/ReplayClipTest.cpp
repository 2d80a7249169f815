// A recorded run of level 0 filmed from its replay file by `--export-clip`: the file is an H.264
// MP4 of 1280x720 at 30 frames a second, two seconds before the throw to the rest and no longer
// than twelve seconds, read back with the same libraries; its middle frame shows the level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "engine/io/Files.h"
#include "engine/video/ClipEncoder.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/ReplayProcess.h"

namespace {

TEST(ReplayClip, TheCrashOfARecordedRunIsFilmedIntoAnH264Mp4ThatReadsBack) {
    engine::testing::TempFolder data;
    const scenetest::RecordedRun recorded = scenetest::RecordRun(
        "--headless --scene 1 --autoplay --seed 3 --dismount-at 2.6 --dismount-progress 0.6", data);
    const nlohmann::json& summary = recorded.summary;
    ASSERT_TRUE(summary.is_object()) << recorded.run.output;
    ASSERT_EQ(recorded.replays.size(), 1u);
    const std::string clip = data.File("crash.mp4");
    const scenetest::RunResult filmed =
        scenetest::RunReplay(recorded.replays[0], " --export-clip '" + clip + "'");
    EXPECT_EQ(filmed.exitCode, 0);
    EXPECT_EQ(scenetest::LastLine(filmed.output).dump(), summary.dump());

    std::string middle;
    const engine::ClipInfo info = engine::ProbeClip(clip, &middle);
    ASSERT_TRUE(info.readable) << info.fault;
    EXPECT_EQ(info.codec, "h264");
    EXPECT_NE(info.container.find("mp4"), std::string::npos) << info.container;
    EXPECT_EQ(info.width, 1280);
    EXPECT_EQ(info.height, 720);
    EXPECT_DOUBLE_EQ(info.framesPerSecond, 30.0);
    // From two seconds before the throw to the results, at most twelve seconds.
    const long thrown = summary["events"]["throw"], results = summary["events"]["results"];
    const double expected = std::min(12.0, (results - std::max(0L, thrown - 120)) / 60.0);
    EXPECT_NEAR(info.durationSeconds, expected, 0.1);
    EXPECT_NEAR(static_cast<double>(info.frames), expected * 30.0, 3.0);
    EXPECT_FALSE(engine::Files::Exists(clip + ".part"));

    // The middle frame is a picture of the level, not a blank: many colours in it.
    ASSERT_EQ(middle.size(), 1280u * 720u * 4u);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < middle.size(); i += 4 * 97)
        colours.insert(static_cast<std::uint32_t>(static_cast<unsigned char>(middle[i])) << 16 |
                       static_cast<unsigned char>(middle[i + 1]) << 8 |
                       static_cast<unsigned char>(middle[i + 2]));
    EXPECT_GT(colours.size(), 20u);
    // For a look at it: WRECKWAY_CLIP_FRAME=path.ppm keeps the frame.
    if (const char* keep = std::getenv("WRECKWAY_CLIP_FRAME")) {
        std::ofstream out(keep, std::ios::binary);
        out << "P6\n1280 720\n255\n";
        for (std::size_t i = 0; i < middle.size(); i += 4)
            out.write(&middle[i], 3);
    }
}

TEST(ClipEncoder, AClipThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    engine::testing::TempFolder data;
    engine::ClipEncoder encoder;
    EXPECT_FALSE(encoder.Open(data.File("no/such/folder/clip.mp4"), 64, 64, 30));
    EXPECT_NE(encoder.Fault().find("cannot be written"), std::string::npos) << encoder.Fault();
    EXPECT_FALSE(encoder.Open(data.File("odd.mp4"), 63, 64, 30));
    EXPECT_NE(encoder.Fault().find("even"), std::string::npos) << encoder.Fault();
    EXPECT_TRUE(engine::Files::List(data.path).empty());
}

}  // namespace
