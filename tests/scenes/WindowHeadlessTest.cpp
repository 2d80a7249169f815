// The window game and the headless runner are one game: level 0 played by itself in the window
// (on a virtual display) and headless, from the same saved data, is the same run. The ramp height
// comes either from the saved data or from the ramp slider before the run; every run puts the
// vehicle on the raised deck.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/render/VirtualDisplay.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

using engine::testing::TempFolder;
using scenetest::LastLine;
using scenetest::RunWreckway;

// A data folder whose saved preferences hold the given floats.
void SaveFloats(const TempFolder& data, const nlohmann::json& floats) {
    std::ofstream(data.File("prefs.json"))
        << nlohmann::json{{"int", nlohmann::json::object()}, {"float", floats}};
}

TEST(WindowAndHeadless, TheSameSavedDataAndInputsPlayTheSameRun) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no virtual display (Xvfb) here";
    struct Case {
        const char* how;
        nlohmann::json saved;
        std::string arguments;
    };
    const std::vector<Case> cases = {
        {"the default ramp", nlohmann::json::object(), ""},
        {"a raised ramp in the saved data", {{"ramp-height", 0.9}}, ""},
        {"a raised ramp from the slider", nlohmann::json::object(), " --ramp-height 0.9"}};
    nlohmann::json plain;   // the default ramp's run
    nlohmann::json raised;  // the raised ramp's run, as the saved data plays it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<nlohmann::json> runs;
        for (const char* mode : {"", "--headless "}) {
            const TempFolder data;
            SaveFloats(data, c.saved);
            const scenetest::RunResult run = RunWreckway(
                std::string(mode) + "--scene 1 --autoplay --dismount-at 2.5 --data-dir " +
                data.path + c.arguments);
            EXPECT_EQ(run.exitCode, 0) << mode << run.output;
            runs.push_back(LastLine(run.output));
            ASSERT_TRUE(runs.back().is_object()) << mode << run.output;
        }
        EXPECT_EQ(runs[0], runs[1])
            << "window:   " << runs[0].dump() << "\nheadless: " << runs[1].dump();
        if (c.saved.empty() && c.arguments.empty()) {
            plain = runs[1];
        } else if (raised.is_null()) {
            raised = runs[1];
        } else {
            EXPECT_EQ(runs[1], raised) << "the slider plays as the saved height does";
        }
    }
    ASSERT_TRUE(plain.is_object());
    ASSERT_TRUE(raised.is_object());
    EXPECT_FLOAT_EQ(plain["ramp_height"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(raised["ramp_height"].get<float>(), 0.9f);
    // The slope stands 10 units tall at 0.5 and 10.8 at 0.9: the vehicle waits 0.8 higher.
    EXPECT_NEAR(
        raised["vehicle_at_start"][1].get<float>() - plain["vehicle_at_start"][1].get<float>(),
        0.8f, 0.1f);
}

}  // namespace
