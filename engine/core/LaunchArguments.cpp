/*
 * Keeps two process-wide lists: the option values parsed from the command line, and the options
 * that code has declared. Set replaces all the values at once, and Get and GetFloat read them
 * afterwards by name, without the dashes.
 */
#include "engine/core/LaunchArguments.h"

#include <charconv>
#include <cmath>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

// Built on the first call, so a Declare that runs during static initialisation finds the list
// ready, whatever order the source files initialise in.
std::vector<LaunchOption>& DeclaredOptions() {
    static std::vector<LaunchOption> options;
    return options;
}

}  // namespace

void LaunchArguments::Set(const std::vector<std::string>& arguments) {
    Values().clear();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a.size() < 3 || a.rfind("--", 0) != 0) continue;
        const size_t equals = a.find('=');
        if (equals != std::string::npos) {
            // In "--drop-height=30" the first = is at index 13, so the name is the 11 characters
            // from index 2 and the value is "30".
            Values()[a.substr(2, equals - 2)] = a.substr(equals + 1);
        } else if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
            // The next argument is consumed as the value. Only a leading "--" bars it, so "-5"
            // works as one.
            Values()[a.substr(2)] = arguments[++i];
        } else {
            Values()[a.substr(2)] = "";
        }
    }
}

std::optional<std::string> LaunchArguments::Get(std::string_view name) {
    const auto it = Values().find(name);
    if (it == Values().end()) return std::nullopt;
    return it->second;
}

float LaunchArguments::GetFloat(std::string_view name, float fallback) {
    const std::optional<std::string> value = Get(name);
    if (!value) return fallback;
    float result = 0.0f;
    const char* end = value->data() + value->size();
    const auto [ptr, ec] = std::from_chars(value->data(), end, result);
    // The whole text must parse: "30m" stops before the end, an empty value fails outright, and
    // "inf" parses but is not finite.
    if (ec != std::errc() || ptr != end || !std::isfinite(result)) {
        Log::Warningf("--{}: \"{}\" is not a finite number; using {}", name, *value, fallback);
        return fallback;
    }
    return result;
}

bool LaunchArguments::Declare(LaunchOption option) {
    // Scenes that share an option declare it each.
    for (const LaunchOption& declared : DeclaredOptions()) {
        if (declared.name == option.name) return true;
    }
    DeclaredOptions().push_back(std::move(option));
    return true;
}

const std::vector<LaunchOption>& LaunchArguments::Declared() {
    return DeclaredOptions();
}

}  // namespace engine
