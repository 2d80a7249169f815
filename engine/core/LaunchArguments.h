#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An option a scene reads from the command line, declared so that the executable offers it.
struct LaunchOption {
    std::string name;  // without the dashes: "drop-height"
    std::string description;
    bool number = true;  // a finite number; otherwise any text
};

// Options given on the command line that the executable itself does not know: scenes read their
// own (`--drop-height 30`). Each "--name value" pair is kept; a bare "--name" has an empty value.
class LaunchArguments {
public:
    static void Set(const std::vector<std::string>& arguments);
    static std::optional<std::string> Get(std::string_view name);
    // The value as a number; `fallback` when absent, not a number or not finite (which is
    // logged).
    static float GetFloat(std::string_view name, float fallback);

    // Declares an option a scene reads (at static initialisation, beside the scene's behaviour);
    // the command line refuses every option nobody declared. A name declared again is kept as it
    // was first declared. Returns true.
    static bool Declare(LaunchOption option);
    static const std::vector<LaunchOption>& Declared();
};

}  // namespace engine
