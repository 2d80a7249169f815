#pragma once

#include <CLI/CLI.hpp>
#include <map>
#include <string>
#include <vector>

namespace app {

// A check for number options: the value is a finite number. CLI11's own range checks let "nan"
// through, and a bare option takes "inf".
CLI::Validator FiniteNumber();

// The known names closest to a mistyped one, nearest first: those a typo or two away, and those
// it begins ("--dismount" for "--dismount-at"). Empty when none is close.
std::vector<std::string> Suggestions(const std::string& typed,
                                     const std::vector<std::string>& known);

// What is wrong with the arguments the command line did not take, one line each
// ("unknown option --frmaes; did you mean --frames?"); empty when there are none.
std::string UnknownArguments(const std::vector<std::string>& remaining,
                             const std::vector<std::string>& known);

// Every long option name of the command line, with its dashes ("--frames").
std::vector<std::string> OptionNames(const CLI::App& cli);

// The options scenes declare (engine::LaunchArguments::Declare), offered on the command line
// beside the executable's own.
class SceneOptions {
public:
    explicit SceneOptions(CLI::App& cli);
    // Hands the values given to LaunchArguments, where the scenes read them.
    void Publish() const;

private:
    std::map<std::string, std::string> values;
    std::map<std::string, CLI::Option*> options;
};

}  // namespace app
