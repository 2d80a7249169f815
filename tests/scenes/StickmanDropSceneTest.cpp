#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

nlohmann::json RunDrop(const std::string& arguments) {
    const std::string command = std::string(WRECKWAY_BINARY) +
                                " --headless --scene stickman-drop --frames 900 " + arguments +
                                " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return nullptr;
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    ::pclose(pipe);
    const size_t end = output.find_last_not_of('\n');
    const size_t start = output.rfind('\n', end);
    return nlohmann::json::parse(output.substr(start == std::string::npos ? 0 : start + 1), nullptr,
                                 false);
}

TEST(StickmanDropScene, DropsAndLaunchesComeToRestWhole) {
    struct Case {
        const char* arguments;
        bool fractures;
    };
    for (const Case c : {Case{"--drop-height 2", false}, Case{"--drop-height 30", true},
                         Case{"--launch-speed 60", true}}) {
        const nlohmann::json summary = RunDrop(c.arguments);
        ASSERT_TRUE(summary.is_object()) << c.arguments;
        EXPECT_EQ(summary["errors"], 0) << c.arguments;
        EXPECT_EQ(summary["non_finite"], 0) << c.arguments;
        EXPECT_TRUE(summary["rested_at"].is_number()) << c.arguments;
        EXPECT_EQ(summary["fractures"].get<int>() > 0, c.fractures) << c.arguments;
        // Joints stay near their limits through the whole run, the landing included.
        EXPECT_LT(summary["max_limit_excess_deg"].get<double>(), 3.0) << c.arguments;
        EXPECT_GT(summary["final_lowest_limb_y"].get<double>(), -0.05) << c.arguments;
    }
}

}  // namespace
