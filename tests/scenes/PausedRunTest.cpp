// Level 0 played headless with the pause panel opened and closed by its real buttons: behind the
// panel the run stands still, so it ends exactly as the run without the pause, only the frames
// the panel was open later.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

using engine::testing::TempFolder;
using scenetest::LastLine;
using scenetest::RunWreckway;

nlohmann::json PlayLevel0(const std::string& more) {
    const TempFolder data;
    const scenetest::RunResult run = RunWreckway(
        "--headless --scene 1 --autoplay --dismount-at 2.5 --data-dir " + data.path + more);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return LastLine(run.output);
}

TEST(PausedRun, APausedRunEndsWithTheSameSummaryLaterByThePausedFrames) {
    const nlohmann::json plain = PlayLevel0("");
    ASSERT_TRUE(plain.is_object());
    ASSERT_GT(plain["events"]["throw"].get<long>(), 0) << plain.dump();
    struct Case {
        const char* when;
        float pauseAt;
        int pauseFor;
    };
    // On the way down the ramp, and in the slow motion of the throw (which starts at about
    // 2.5 s and holds 2 s of real time at a tenth of the speed).
    const Case cases[] = {{"driving", 1.0f, 45}, {"in slow motion", 2.6f, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        nlohmann::json paused = PlayLevel0(" --pause-at " + std::to_string(c.pauseAt) +
                                           " --pause-for " + std::to_string(c.pauseFor));
        ASSERT_TRUE(paused.is_object());
        EXPECT_EQ(paused["frames"].get<long>(), plain["frames"].get<long>() + c.pauseFor);
        paused.erase("frames");
        nlohmann::json expected = plain;
        expected.erase("frames");
        EXPECT_EQ(paused, expected);
    }
}

}  // namespace
