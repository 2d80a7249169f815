#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Options given on the command line that the executable itself does not know: scenes read their
// own (`--drop-height 30`). Each "--name value" pair is kept; a bare "--name" has an empty value.
class LaunchArguments {
public:
    static void Set(const std::vector<std::string>& arguments);
    static std::optional<std::string> Get(std::string_view name);
    // The value as a number; `fallback` when absent or not a number (which is logged).
    static float GetFloat(std::string_view name, float fallback);
};

}  // namespace engine
