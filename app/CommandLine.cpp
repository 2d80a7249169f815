/*
 * Checks number options, words the complaint about arguments the parser did not take, and carries
 * scene options from the parser to LaunchArguments. For a mistyped option, UnknownArguments asks
 * Suggestions for close names, which ranks the known ones by Distance, and joins the answer into
 * one line. SceneOptions works in two steps around the parse: its constructor declares the
 * options, and Publish afterwards passes on those that were given.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/LaunchArguments.h"

namespace app {
namespace {

// A name made only of dashes comes back empty, which Suggestions takes as nothing to compare.
std::string WithoutDashes(const std::string& name) {
    const size_t start = name.find_first_not_of('-');
    return start == std::string::npos ? std::string() : name.substr(start);
}

// Edits (insertions, deletions, substitutions and swaps of neighbours) between two names.
size_t Distance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b. Row and
    // column 0 stand for the empty prefix, hence the extra one in each size.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Neighbours swapped count as one edit instead of two: for "frmaes" and "frames" at i
            // = j = 4 the letters cross over, so the cell becomes d[2][2] + 1 = 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

bool IsFiniteNumber(const std::string& text) {
    double number = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // All of the text must be used, so "5x" fails, and empty text fails through ec. from_chars
    // itself reads "inf" and "nan", hence the last test.
    return ec == std::errc() && ptr == end && std::isfinite(number);
}

std::string JoinAlternatives(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

CLI::Validator FiniteNumber() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            return IsFiniteNumber(value) ? std::string()
                                         : "expected a finite number, got \"" + value + "\"";
        },
        "FINITE");
}

std::vector<std::string> Suggestions(const std::string& typed,
                                     const std::vector<std::string>& known) {
    const std::string name = WithoutDashes(typed);
    if (name.empty()) return {};
    // A typo or two in a short name, one more in a long one; of those only the nearest.
    size_t nearest = std::max<size_t>(1, (name.size() + 2) / 3);
    // The limit starts at 1 for names of up to three letters, 2 for four to six and 3 for seven to
    // nine.
    std::vector<std::pair<size_t, std::string>> close;
    for (const std::string& option : known) {
        const std::string candidate = WithoutDashes(option);
        const size_t distance = Distance(name, candidate);
        const bool begins = name.size() >= 3 && candidate.rfind(name, 0) == 0;
        if (distance <= nearest || begins) close.emplace_back(distance, option);
        // A closer name tightens the limit for those after it. A name matched by its beginning
        // does not, so it cannot push out equally plausible typos.
        if (distance < nearest && !begins) nearest = distance;
    }
    // Names accepted before the limit shrank are dropped here, except those the typed name begins,
    // which stay at any distance.
    std::erase_if(close, [&](const auto& c) {
        return c.first > nearest && WithoutDashes(c.second).rfind(name, 0) != 0;
    });
    // Pairs sort by distance first and then by name, so ties come out in alphabetical order.
    std::sort(close.begin(), close.end());
    std::vector<std::string> names;
    for (size_t i = 0; i < close.size() && i < 3; ++i)
        names.push_back(close[i].second);
    return names;
}

std::string UnknownArguments(const std::vector<std::string>& remaining,
                             const std::vector<std::string>& known) {
    std::string message;
    bool afterUnknownOption = false;
    for (const std::string& argument : remaining) {
        // "-3" is a value (of the unknown option before it), not an option.
        const bool isOption =
            argument.size() > 1 && argument[0] == '-' && !IsFiniteNumber(argument);
        if (!isOption && afterUnknownOption) {
            // The value of the unknown option before it.
            afterUnknownOption = false;
            continue;
        }
        if (!message.empty()) message += '\n';
        if (!isOption) {
            message += "unexpected argument \"" + argument + "\"";
            continue;
        }
        // "--frmaes=5" carries its value, so a plain argument after it is reported. After
        // "--frmaes 5" the 5 is skipped, and only that one.
        afterUnknownOption = argument.find('=') == std::string::npos;
        const std::string option = argument.substr(0, argument.find('='));
        message += "unknown option " + option;
        const std::vector<std::string> close = Suggestions(option, known);
        if (!close.empty()) message += "; did you mean " + JoinAlternatives(close) + "?";
    }
    return message;
}

std::vector<std::string> OptionNames(const CLI::App& cli) {
    std::vector<std::string> names;
    for (const CLI::Option* option : cli.get_options()) {
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
    }
    return names;
}

SceneOptions::SceneOptions(CLI::App& cli) {
    for (const engine::LaunchOption& declared : engine::LaunchArguments::Declared()) {
        // The parser writes into the map entry bound here, so this object must outlive the parse.
        // Entries of a std::map stay in place as others are added.
        CLI::Option* option =
            cli.add_option("--" + declared.name, values[declared.name], declared.description)
                ->group("Scene options");
        if (declared.number) option->check(FiniteNumber());
        options[declared.name] = option;
    }
}

void SceneOptions::Publish() const {
    std::vector<std::string> arguments;
    for (const auto& [name, option] : options) {
        // An option left out is not passed on at all, rather than passed with an empty value.
        if (option->count() == 0) continue;
        arguments.push_back("--" + name + "=" + values.at(name));
    }
    engine::LaunchArguments::Set(arguments);
}

}  // namespace app
